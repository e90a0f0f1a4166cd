#include "CpuFeatures.h"

#include <cstdlib>

namespace CpuFeatures
{
namespace
{
    bool detectAvx2() noexcept
    {
#if WENDREL_AVX2_KERNELS
        // Set to run the baseline kernels on any processor, so that both
        // versions can be compared on one machine.
        if (std::getenv ("WENDREL_DISABLE_AVX2") != nullptr)
            return false;

        // The library's static initialisers may run before the compiler's
        // own CPU detection has; initialising it again is harmless.
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2");
#else
        return false;
#endif
    }

    // Read at load time, so the audio thread never waits on a first-use guard.
    const bool avx2 = detectAvx2();
} // namespace

bool hasAvx2() noexcept { return avx2; }
} // namespace CpuFeatures
