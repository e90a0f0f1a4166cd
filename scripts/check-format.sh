#!/usr/bin/env bash
# Checks that our C++ sources are in the project's clang-format style
# (.clang-format, JUCE's style). With no arguments: the files changed since
# the given base (WENDREL_FORMAT_BASE, e.g. origin/main) or, without one,
# every source, since a fresh clone has nothing to compare with. Files named
# as arguments are checked instead. Prints the offenders and fails on any.
#
# To format a file: clang-format -i <file>
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi

if [ "$#" -gt 0 ]; then
    files=("$@")
elif [ -n "${WENDREL_FORMAT_BASE:-}" ]; then
    mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$WENDREL_FORMAT_BASE" -- '*.cpp' '*.h' ':!resources/')
else
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!resources/')
fi

bad=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "not formatted: $f"
        bad=1
    fi
done

echo "format: ${#files[@]} files checked, $([ "$bad" -eq 0 ] && echo "all formatted" || echo "some not formatted")"
exit "$bad"
