# Cross build for 32-bit Windows with Debian's MinGW-w64 (posix threads).
set(WENDREL_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)

# gcc computes with the x87 unit on 32-bit x86 unless told otherwise: 80-bit
# intermediates, none of the SSE2 kernels (they depend on __SSE2__), results
# that no render of the 64-bit build checks, and denormals that the SSE flags
# ScopedNoDenormals sets cannot flush, so a filter tail decaying in silence
# can cost many times the CPU. Windows compilers use SSE2 for 32-bit code by
# default, and so does this build, for every object (JUCE's and the libraries'
# too). 32-bit gcc for Windows realigns the stack where SSE needs it
# (-mstackrealign is on by default there), so hosts that call with a 4-byte
# aligned stack are fine. scripts/build-windows.sh checks the library for it.
#
# Compile options rather than CMAKE_<LANG>_FLAGS_INIT: those only reach a new
# cache, and a build tree configured before would keep computing with x87.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-msse2;-mfpmath=sse>")

include("${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake")
