#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, builds the plug-in, the
# tests and the benchmarks, and installs the bundle to ~/.vst3/Wendrel.vst3.
#
#   WENDREL_BUILD_DIR   the build tree (default ./build)
#   WENDREL_JOBS        parallel compile jobs (default: all cores)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${WENDREL_BUILD_DIR:-$here/build}"

packages=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-format
    xvfb xauth fonts-dejavu-core
    fonts-wine
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "${WENDREL_JOBS:-$(nproc)}"
cmake --install "$build_dir"

echo "Installed: $HOME/.vst3/Wendrel.vst3"
