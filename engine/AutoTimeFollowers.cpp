/*
 * Seeds and parks the followers that another per-sample loop advances. begin fills the AVX lanes
 * from each analyser's starting run. finish stores the followed state in the analysers as a
 * pending run, tagged with signal pointer and length, for analyseTogether to complete.
 */
#include "AutoTimeFollowers.h"

#include <algorithm>

bool AutoTimeFollowers::begin (AutoTimeAnalyser* const* newAnalysers, const float* const* signals, int newCount, int newNumSamples) noexcept
{
    // Analysers past the fourth are ignored.
    count = std::min (newCount, AutoTimeAnalyser::maximumTogether);
    numSamples = newNumSamples;

#if WENDREL_AVX2_KERNELS
    // Where analyseTogether would run these lanes, and nowhere else.
    if (numSamples <= 0 || count <= 1 || ! CpuFeatures::hasAvx2())
        return false;

    // An unused lane repeats the first one; what it computes is never read.
    for (int l = 0; l < 4; ++l)
    {
        const auto used = l < count ? l : 0;
        // startingRun, not begin: the analysers stay untouched, so a run that is never followed
        // leaves nothing behind.
        const auto run = newAnalysers[used]->startingRun (signals[used][0]);
        lanes[0][l] = run.coefficient;
        lanes[1][l] = run.oneMinusCoefficient;
        lanes[2][l] = run.peak;
        lanes[3][l] = run.meanSquare;
        lanes[4][l] = run.attackSum;
        lanes[5][l] = run.releaseSum;
        analysers[l] = l < count ? newAnalysers[l] : nullptr;
        sources[l] = signals[used];
    }

    return true;
#else
    (void) newAnalysers;
    (void) signals;
    return false;
#endif
}

#if WENDREL_AVX2_KERNELS
WENDREL_TARGET_AVX2 void AutoTimeFollowers::finish (const AutoTimeAnalyser::Lanes& followed) noexcept
{
    alignas (32) double out[4][4];
    _mm256_store_pd (out[0], followed.p);
    _mm256_store_pd (out[1], followed.ms);
    _mm256_store_pd (out[2], followed.attackSum);
    _mm256_store_pd (out[3], followed.releaseSum);

    for (int l = 0; l < count; ++l)
    {
        auto& a = *analysers[l];
        // The coefficients are those captured at begin, the ones the followed lanes used.
        a.pendingRun = { lanes[0][l], lanes[1][l], out[0][l], out[1][l], out[2][l], out[3][l] };
        a.pendingSignal = sources[l];
        a.pendingLength = numSamples;
        a.runPending = true;
    }
}
#endif
