#!/usr/bin/env bash
# Renews docs/editor.png, the README's picture of the editor, from the editor
# snapshot test (the editor at 1000x700 while a drum loop plays through it),
# so the picture always shows the editor as built. Run after scripts/setup.sh.
#
#   WENDREL_BUILD_DIR   the build tree (default ./build)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${WENDREL_BUILD_DIR:-$here/build}"

cmake --build "$build_dir" --target wendrel_ui_tests
"$build_dir/tests/wendrel_ui_tests" --gtest_filter='EditorAudioSnapshot.WhileDrumsPlay'

mkdir -p "$here/docs"
cp "$build_dir/tests/output/editor-playing-1000x700.png" "$here/docs/editor.png"
echo "docs/editor.png renewed"
