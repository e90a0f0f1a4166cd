#include "engine/CpuFeatures.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST (CpuFeatures, TheAvx2KernelsRunExactlyWhereTheyMay)
{
    // The engine suite runs a second time with WENDREL_DISABLE_AVX2 set, to
    // prove the baseline kernels against the same render fixtures; that run
    // proves nothing unless the switch really takes them out.
    if (std::getenv ("WENDREL_DISABLE_AVX2") != nullptr)
    {
        EXPECT_FALSE (CpuFeatures::hasAvx2());
        return;
    }

#if WENDREL_AVX2_KERNELS
    __builtin_cpu_init();
    EXPECT_EQ (CpuFeatures::hasAvx2(), __builtin_cpu_supports ("avx2") != 0);
#else
    EXPECT_FALSE (CpuFeatures::hasAvx2());
#endif
}
