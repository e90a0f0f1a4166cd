#!/usr/bin/env bash
# Cross-builds the Windows VST3 bundles on Debian with MinGW-w64 and checks them:
#   build-windows/x86_64/.../Wendrel.vst3/Contents/x86_64-win/Wendrel.vst3
#   build-windows/i686/.../Wendrel.vst3/Contents/x86-win/Wendrel.vst3
# Installs what it needs from Debian's packages, cross-builds libjpeg-turbo and
# libpng from Debian's source packages into the build tree, builds both bundles,
# checks their exports and runs the 64-bit one through our VST3 probe under Wine.
#
# Environment: WENDREL_WINDOWS_BUILD_DIR (default ./build-windows),
#              WENDREL_JOBS (default: number of cores).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_root="${WENDREL_WINDOWS_BUILD_DIR:-$here/build-windows}"
jobs="${WENDREL_JOBS:-$(nproc)}"
deps_root="$build_root/deps"
start=$(date +%s)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }

step() { echo "== $* ($(( $(date +%s) - start )) s)"; }

# --- Packages -------------------------------------------------------------------

packages=(
    cmake ninja-build ccache dpkg-dev patch juce-modules-source
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
    wine64 fonts-wine
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    step "installing ${missing[*]}"
    apt_get update -qq
    apt_get install -y --no-install-recommends "${missing[@]}"
fi

# --- Source packages --------------------------------------------------------------

# apt-get source needs deb-src entries. When the machine has none, mirror its own
# Debian entries (those for this release's suites) as deb-src entries, so the
# sources come from wherever the binaries come from.
have_deb_src() {
    grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}

add_deb_src() {
    local codename out
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    out="$(mktemp)"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        # Stanzas are separated by blank lines; keep those of this release.
        awk -v RS= -v ORS='\n\n' -v codename="$codename" '
            /(^|\n)Types:[^\n]*deb/ && /(^|\n)Enabled:[[:space:]]*no/ == 0 {
                if (codename != "" && $0 !~ ("(^|\n)Suites:[^\n]*" codename)) next
                sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src")
                sub(/^\n/, "")
                print
            }' "$f" >>"$out"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" | grep -F "$codename" >>"$out" || true
    done
    if [ ! -s "$out" ]; then
        echo "No Debian apt entries found to derive deb-src entries from" >&2
        exit 1
    fi
    if grep -q '^Types:' "$out"; then
        $sudo install -m 644 "$out" /etc/apt/sources.list.d/wendrel-deb-src.sources
    fi
    if grep -q '^deb-src ' "$out"; then
        grep '^deb-src ' "$out" | $sudo tee /etc/apt/sources.list.d/wendrel-deb-src.list >/dev/null
    fi
    rm -f "$out"
    apt_get update -qq
}

fetch_source() { # package -> prints the unpacked source folder
    local pkg="$1" dir="$deps_root/src"
    mkdir -p "$dir"
    if ! ls -d "$dir/$pkg"-*/ >/dev/null 2>&1; then
        # Newest version first; fall back to older ones when a mirror lacks it.
        local v ok=""
        for v in $(apt-cache showsrc "$pkg" | awk '/^Version:/ { print $2 }' | sort -r -V -u); do
            if (cd "$dir" && apt-get source -qq "$pkg=$v" >/dev/null 2>&1); then
                ok=1
                break
            fi
            echo "source $pkg $v not available, trying an older one" >&2
        done
        [ -n "$ok" ] || { echo "cannot fetch the source of $pkg" >&2; exit 1; }
    fi
    ls -d "$dir/$pkg"-*/ | head -n 1
}

if ! have_deb_src; then
    step "adding deb-src entries"
    add_deb_src
fi

step "fetching source packages"
jpeg_src="$(fetch_source libjpeg-turbo)"
png_src="$(fetch_source libpng1.6)"

# --- Static libjpeg and libpng per architecture -------------------------------------

build_deps() { # arch toolchain -> installs into $deps_root/<arch>
    local arch="$1" toolchain="$2" prefix="$deps_root/$1" b="$deps_root/build-$1"
    [ -f "$prefix/.done" ] && return

    step "libjpeg-turbo for $arch"
    cmake -S "$jpeg_src" -B "$b/jpeg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
    cmake --build "$b/jpeg" --parallel "$jobs" --target jpeg-static
    mkdir -p "$prefix/include" "$prefix/lib"
    cp "$b/jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
    cp "$jpeg_src"/{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$b/jpeg/jconfig.h" "$prefix/include/"
    # rpcndr.h declares `boolean` for C only; JUCE includes the library from C++
    # inside a namespace, where it still needs libjpeg's own declaration.
    sed -i 's|^#ifndef __RPCNDR_H__|#if !defined(__RPCNDR_H__) \|\| defined(__cplusplus)|' "$prefix/include/jconfig.h"
    grep -q 'defined(__cplusplus)' "$prefix/include/jconfig.h"

    step "libpng for $arch"
    cmake -S "$png_src" -B "$b/png" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON >/dev/null
    cmake --build "$b/png" --parallel "$jobs"
    cmake --install "$b/png" >/dev/null

    touch "$prefix/.done"
}

build_deps x86_64 "$here/cmake/MinGW-w64-x86_64.cmake"
build_deps i686 "$here/cmake/MinGW-w64-i686.cmake"

# --- The plug-in (CMakePresets.json) ---------------------------------------------------

build_plugin() { # preset arch targets...
    local preset="$1" arch="$2"
    shift 2
    step "Wendrel.vst3 for $arch"
    cmake --preset "$preset" -B "$build_root/$arch" -DWENDREL_WINDOWS_DEPS="$deps_root/$arch" >/dev/null
    cmake --build "$build_root/$arch" --parallel "$jobs" --target "$@"
}

build_plugin windows-x64 x86_64 Wendrel_VST3 wendrel_vst3_probe
build_plugin windows-x86 i686 Wendrel_VST3

bundle_x64="$build_root/x86_64/Wendrel_artefacts/Release/VST3/Wendrel.vst3"
bundle_x86="$build_root/i686/Wendrel_artefacts/Release/VST3/Wendrel.vst3"
dll_x64="$bundle_x64/Contents/x86_64-win/Wendrel.vst3"
dll_x86="$bundle_x86/Contents/x86-win/Wendrel.vst3"

# --- Exports ------------------------------------------------------------------------

check_exports() { # objdump dll names...
    local objdump="$1" dll="$2" exports name ok=1
    shift 2
    exports="$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk 'NF == 3 { print $3 }')"
    for name in "$@"; do
        if grep -qxF "$name" <<<"$exports"; then
            echo "export ok: $(basename "$(dirname "$dll")")/$(basename "$dll") $name"
        else
            echo "export MISSING: $dll $name" >&2
            ok=""
        fi
    done
    # Nothing but Windows' own DLLs may be needed (static runtime and libraries).
    if "$objdump" -p "$dll" | grep -iE 'DLL Name: *(libstdc|libgcc|libwinpthread|zlib|libpng|libjpeg)'; then
        echo "$dll depends on a MinGW runtime DLL" >&2
        ok=""
    fi
    [ -n "$ok" ]
}

step "checking exports"
check_exports x86_64-w64-mingw32-objdump "$dll_x64" GetPluginFactory InitDll ExitDll
check_exports i686-w64-mingw32-objdump "$dll_x86" GetPluginFactory InitDll ExitDll _GetPluginFactory@0

# --- Probe under Wine -----------------------------------------------------------------
# Only the 64-bit bundle runs here: Wine's 32-bit side needs a kernel with 32-bit
# emulation, which these machines lack. wine64 is called directly because the
# `wine` wrapper prefers a 32-bit loader when one is installed.

wine_dir="$(dirname "$(dpkg -L wine64 | grep -m1 '/wine64$')")"
step "probing the 64-bit bundle under Wine"
export WINEPREFIX="$build_root/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
[ -d "$WINEPREFIX" ] || "$wine_dir/wine64" wineboot --init >/dev/null 2>&1 || true
probe_status=0
"$wine_dir/wine64" "$build_root/x86_64/tests/windows/wendrel_vst3_probe.exe" "Z:$dll_x64" || probe_status=$?
"$wine_dir/wineserver64" -w || true

step "done"
echo "Bundles: $bundle_x64"
echo "         $bundle_x86"
exit "$probe_status"
