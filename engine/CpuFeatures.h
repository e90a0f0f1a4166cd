#pragma once

/** What the processor running the plug-in can do beyond the instruction set
    the build targets, asked once when the library loads.

    The bundles are built for the baseline of their architecture (any x86-64;
    for the 32-bit one any x86 with SSE2, as Windows compilers assume); in the
    64-bit builds the per-sample kernels that gain most from wider vectors
    have a second version compiled for AVX2, which is chosen at run time where
    the processor and the operating system support it. Both versions do the same operations in the
    same order, so the choice changes the speed and never the output.
*/
#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define WENDREL_AVX2_KERNELS 1
#define WENDREL_TARGET_AVX2 __attribute__ ((target ("avx2")))
#else
#define WENDREL_AVX2_KERNELS 0
#define WENDREL_TARGET_AVX2
#endif

namespace CpuFeatures
{
/** True when AVX2 instructions can run (always false where the build has no
    AVX2 kernels, or when the environment sets WENDREL_DISABLE_AVX2). */
bool hasAvx2() noexcept;
} // namespace CpuFeatures
