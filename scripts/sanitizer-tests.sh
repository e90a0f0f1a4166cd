#!/usr/bin/env bash
# Builds the engine and editor test binaries twice more, once with
# ThreadSanitizer and once with AddressSanitizer + UndefinedBehaviorSanitizer,
# and runs their tests there (the editor tests include audio processed on a
# thread of its own while the editor's timer reads the meters). Each
# configuration compiles JUCE once, into its own build directory; the plug-in
# bundle, the hosted tests and the benchmarks are not built.
#
#   WENDREL_SANITIZER_JOBS   parallel compile and test jobs (default: WENDREL_JOBS,
#                            or all cores)
#   WENDREL_SANITIZERS       which configurations to run (default: "thread address")
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${WENDREL_SANITIZER_JOBS:-${WENDREL_JOBS:-$(nproc)}}"
configurations="${WENDREL_SANITIZERS:-thread address}"

run_configuration() {
    local name="$1" flags="$2"
    local dir="$here/build-$name-sanitizer"
    local start
    start=$(date +%s)

    cmake -S "$here" -B "$dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DWENDREL_BUILD_BENCHMARKS=OFF \
        -DWENDREL_WARNINGS_AS_ERRORS=OFF \
        `# the instrumentation brings diagnostics of its own; the native build holds the line` \
        "-DCMAKE_C_FLAGS=$flags" \
        "-DCMAKE_CXX_FLAGS=$flags" \
        "-DCMAKE_EXE_LINKER_FLAGS=$flags" > /dev/null

    cmake --build "$dir" --target wendrel_tests wendrel_ui_tests --parallel "$jobs"

    # The hosted tests are not built here; ctest lists them as not built. The
    # native stage already runs the engine suite a second time without AVX2.
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -E '_NOT_BUILT$|without_avx2'

    echo "$name sanitizer: build and tests took $(( $(date +%s) - start )) s on $jobs jobs"
}

# JUCE's number parser lets the exponent of an absurdly long number overflow an
# int (juce_CharacterFunctions.h, readDoubleValue); the saved-state tests feed it
# such text on purpose. That one report is JUCE's, not ours, and is suppressed;
# any other finding stops the run.
suppressions="$(mktemp)"
trap 'rm -f "$suppressions"' EXIT
echo "signed-integer-overflow:juce_CharacterFunctions.h" > "$suppressions"

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
export ASAN_OPTIONS="halt_on_error=1 detect_stack_use_after_return=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 suppressions=$suppressions ${UBSAN_OPTIONS:-}"

for c in $configurations; do
    case "$c" in
        thread)  run_configuration thread "-fsanitize=thread -fno-omit-frame-pointer" ;;
        address) run_configuration address "-fsanitize=address,undefined -fno-omit-frame-pointer" ;;
        *) echo "unknown sanitizer configuration: $c" >&2; exit 2 ;;
    esac
done
