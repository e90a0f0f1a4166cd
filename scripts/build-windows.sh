#!/usr/bin/env bash
# Cross-builds the Windows VST3 bundles on Debian with MinGW-w64 and checks them:
#   build-windows/x86_64/.../Wendrel.vst3/Contents/x86_64-win/Wendrel.vst3
#   build-windows/i686/.../Wendrel.vst3/Contents/x86-win/Wendrel.vst3
# Installs what it needs from Debian's packages, cross-builds libjpeg-turbo and
# libpng from Debian's source packages into the build tree, builds both bundles,
# checks their exports and the 32-bit one's arithmetic, and runs the 64-bit one
# through our VST3 probe under Wine, on a virtual display of its own, where it
# also opens the editor; the editor's texts are then read back by OCR.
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
    wine64 fonts-wine xvfb xauth tesseract-ocr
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

# apt-get source needs deb-src entries. They live in a private apt configuration
# inside the build tree (its own source entries, package lists and caches),
# derived from the machine's own entries for this release, so that the sources
# come from wherever the binaries come from and nothing under /etc/apt or
# /var/lib/apt is written. The machine's apt.conf.d still applies (proxies,
# keyrings, timeouts), except for its update hooks: they refresh system caches
# that our private lists are no part of.
apt_dir="$deps_root/apt"
apt_conf="$apt_dir/apt.conf"
apt_private() { # apt-get|apt-cache args...
    local tool="$1"
    shift
    "$tool" -c "$apt_conf" "$@"
}

write_private_apt_conf() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    {
        echo "Dir::Etc::SourceList \"$apt_dir/sources.list\";"
        echo "Dir::Etc::SourceParts \"$apt_dir/sources.list.d\";"
        echo "Dir::State::Lists \"$apt_dir/lists\";"
        echo "Dir::Cache \"$apt_dir/cache\";"
        echo "#clear APT::Update::Pre-Invoke;"
        echo "#clear APT::Update::Post-Invoke;"
        echo "#clear APT::Update::Post-Invoke-Success;"
        # As root, apt downloads as its own unprivileged user, which may not
        # reach the build tree; these are public source indexes, so download
        # as the caller.
        if [ "$(id -u)" -eq 0 ]; then
            echo "APT::Sandbox::User \"root\";"
        fi
    } >"$apt_conf"
}

# Our deb-src entries: the machine's enabled binary entries whose suites are this
# release's (bookworm, bookworm-updates, bookworm-security, ...), with the type
# changed. Other archives (a vendor's "cloud-sdk-bookworm", say) are left out:
# they may publish no sources, and one failing index would fail the update.
write_private_sources() {
    local codename f
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    if [ -z "$codename" ]; then
        echo "/etc/os-release names no release; cannot derive deb-src entries" >&2
        exit 1
    fi
    : >"$apt_dir/sources.list"
    : >"$apt_dir/sources.list.d/deb-src.sources"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        # Stanzas are separated by blank lines.
        awk -v RS= -v ORS='\n\n' -v codename="$codename" '
            function ours(line,    n, i, w) {
                n = split(line, w, /[ \t]+/)
                for (i = 2; i <= n; i++)
                    if (w[i] == codename || index(w[i], codename "-") == 1) return 1
                return 0
            }
            {
                n = split($0, lines, "\n")
                binary = 0; enabled = 1; suites = 0
                for (i = 1; i <= n; i++) {
                    if (lines[i] ~ /^Types:/ && lines[i] ~ /[ \t]deb([ \t]|$)/) binary = 1
                    if (lines[i] ~ /^Enabled:[ \t]*no/) enabled = 0
                    if (lines[i] ~ /^Suites:/ && ours(lines[i])) suites = 1
                }
                if (!(binary && enabled && suites)) next
                sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src")
                sub(/^\n/, "")
                print
            }' "$f" >>"$apt_dir/sources.list.d/deb-src.sources"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        # deb [options] uri suite components...
        awk -v codename="$codename" '
            $1 != "deb" { next }
            {
                i = 2
                if ($i ~ /^\[/) while ($i !~ /\]$/ && i < NF) i++
                if ($i ~ /^\[/ || $i ~ /\]$/) i++
                suite = $(i + 1)
                if (suite != codename && index(suite, codename "-") != 1) next
                sub(/^[ \t]*deb[ \t]/, "deb-src ")
                print
            }' "$f" >>"$apt_dir/sources.list"
    done
    if [ ! -s "$apt_dir/sources.list" ] && [ ! -s "$apt_dir/sources.list.d/deb-src.sources" ]; then
        echo "No apt entries for $codename found to derive deb-src entries from" >&2
        exit 1
    fi
}

fetch_source() { # package -> prints the unpacked source folder
    local pkg="$1" dir="$deps_root/src"
    mkdir -p "$dir"
    if ! ls -d "$dir/$pkg"-*/ >/dev/null 2>&1; then
        # Newest version first; fall back to older ones when a mirror lacks it.
        local v ok=""
        for v in $(apt_private apt-cache showsrc "$pkg" | awk '/^Version:/ { print $2 }' | sort -r -V -u); do
            if (cd "$dir" && apt_private apt-get source -qq "$pkg=$v" >/dev/null 2>&1); then
                ok=1
                break
            fi
            echo "source $pkg $v not available, trying an older one" >&2
        done
        [ -n "$ok" ] || { echo "cannot fetch the source of $pkg" >&2; exit 1; }
    fi
    ls -d "$dir/$pkg"-*/ | head -n 1
}

# Earlier versions of this script added these to the machine's configuration.
for f in /etc/apt/sources.list.d/wendrel-deb-src.list /etc/apt/sources.list.d/wendrel-deb-src.sources; do
    if [ -e "$f" ]; then
        echo "note: $f was left by an earlier version of this script and is no longer needed; remove it with: sudo rm $f" >&2
    fi
done

write_private_apt_conf
if ! ls -d "$deps_root"/src/libjpeg-turbo-*/ "$deps_root"/src/libpng1.6-*/ >/dev/null 2>&1; then
    step "source indexes (private apt configuration in $apt_dir)"
    write_private_sources
    apt_private apt-get update -qq
fi

step "fetching source packages"
jpeg_src="$(fetch_source libjpeg-turbo)"
png_src="$(fetch_source libpng1.6)"

# --- Static libjpeg and libpng per architecture -------------------------------------

build_deps() { # arch toolchain -> installs into $deps_root/<arch>
    local arch="$1" toolchain="$2" prefix="$deps_root/$1" b="$deps_root/build-$1" stamp
    # Built again when the toolchain files change (their compile options, say).
    stamp="$(cat "$toolchain" "$here/cmake/MinGW-w64.cmake" | sha256sum | cut -d' ' -f1)"
    [ "$(cat "$prefix/.done" 2>/dev/null)" = "$stamp" ] && return
    rm -rf "$b"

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

    echo "$stamp" >"$prefix/.done"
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

# --- Arithmetic of the 32-bit library ----------------------------------------------------
# gcc computes with x87 on 32-bit x86 unless built for SSE2, as the i686 toolchain
# file asks. Built so, the library holds the SSE2 kernels (packed arithmetic on
# xmm registers) and its scalar arithmetic is SSE2's as well; x87 arithmetic is
# left to the C runtime's maths functions, which are written for it. Built
# without, it holds no packed arithmetic at all and its scalar arithmetic is x87's.

# Prints "packed scalar x87": arithmetic instructions of each kind in a library.
count_arithmetic() { # objdump dll
    "$1" -d --no-show-raw-insn "$2" | awk -F'\t' '
        NF >= 2 {
            split($2, w, " ")
            m = w[1]
            if (m ~ /^f(add|sub|subr|mul|div|divr|sqrt)/) x87++
            else if ($2 ~ /%xmm/ && m ~ /^(add|sub|mul|div|min|max|sqrt)p[sd]$/) packed++
            else if ($2 ~ /%xmm/ && m ~ /^(add|sub|mul|div|min|max|sqrt)s[sd]$/) scalar++
        }
        END { printf "%d %d %d\n", packed, scalar, x87 }'
}

check_sse2() { # objdump dll
    local packed scalar x87
    read -r packed scalar x87 < <(count_arithmetic "$1" "$2")
    echo "arithmetic in $(basename "$(dirname "$2")")/$(basename "$2"): $packed packed SSE, $scalar scalar SSE, $x87 x87 instructions"
    # Data that the disassembler decodes as code gives a handful of packed
    # instructions at most; the kernels and JUCE's vector code give well over
    # a thousand.
    if [ "$packed" -lt 100 ] || [ "$scalar" -le "$x87" ]; then
        echo "$2 computes with x87, not SSE2: the SSE2 kernels are missing (see cmake/MinGW-w64-i686.cmake)" >&2
        return 1
    fi
}

step "checking the 32-bit library's arithmetic"
check_sse2 i686-w64-mingw32-objdump "$dll_x86"

# --- Probe under Wine -----------------------------------------------------------------
# Only the 64-bit bundle runs here: Wine's 32-bit side needs a kernel with 32-bit
# emulation, which these machines lack. wine64 is called directly because the
# `wine` wrapper prefers a 32-bit loader when one is installed. The probe opens
# the editor, so Wine runs on a virtual X display of its own (never the
# caller's), and waits there for its server to end before the display goes.
#
# This Wine finds no Tahoma of its own (it looks for its fonts in a folder that
# does not resolve), so the editor draws with its compiled-in faces here, as on
# a Windows without Tahoma; the probe notes which it found.

wine_dir="$(dirname "$(dpkg -L wine64 | grep -m1 '/wine64$')")"
step "probing the 64-bit bundle under Wine"
export WINEPREFIX="$build_root/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -d "$WINEPREFIX" ]; then
    "$wine_dir/wine64" wineboot --init >/dev/null 2>&1 || true
    # Its server, and the desktop it started without a display, must be gone
    # before the probe starts one on the virtual display.
    "$wine_dir/wineserver64" -w || true
fi

# A settings folder of its own, so the editor opens at its default size.
probe_dir="$build_root/probe"
rm -rf "$probe_dir"
mkdir -p "$probe_dir/settings"
export WENDREL_SETTINGS_FOLDER="Z:$probe_dir/settings"
picture="$probe_dir/editor.bmp"

probe_status=0
"$here/tests/support/with-display.sh" sh -c '"$1/wine64" "$2" "$3" "$4"; status=$?; "$1/wineserver64" -w; exit $status' probe \
    "$wine_dir" "$build_root/x86_64/tests/windows/wendrel_vst3_probe.exe" "Z:$dll_x64" "Z:$picture" || probe_status=$?

# The editor's texts must read as words. OCR reads them off the picture of the
# editor the probe took before the audio; the four are drawn in the
# compiled-in faces (regular and bold) wherever the system has no Tahoma.
step "reading the editor's texts (OCR)"
if [ ! -s "$picture" ]; then
    echo "FAIL editor texts: the probe wrote no picture of the editor ($picture)"
    probe_status=1
else
    # Sparse text: labels scattered over a picture, in no particular order.
    read_text="$(tesseract "$picture" stdout --psm 11 2>/dev/null | tr -s ' \n' ' ')"
    unread=0
    for words in "Low Band" "Mid Band" "High Band" "Auto Gain"; do
        if grep -qF "$words" <<<"$read_text"; then
            echo "ok   editor text \"$words\" reads as words"
        else
            echo "FAIL editor text \"$words\" reads as words"
            unread=1
        fi
    done
    if [ "$unread" -ne 0 ]; then
        echo "OCR read: \"$read_text\" (picture: $picture)"
        probe_status=1
    fi
fi

step "done"
echo "Bundles: $bundle_x64"
echo "         $bundle_x86"
exit "$probe_status"
