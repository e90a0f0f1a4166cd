#pragma once

#include "CpuFeatures.h"

#if WENDREL_AVX2_KERNELS
#include <immintrin.h>
#endif

/** Derives attack and release times from a band's programme material.

    Follows the squared detector signal with a peak follower and a mean-square
    follower; their quotient (the squared crest factor) maps to per-sample times:
    transient material gives short times, steady material long ones. The times
    are averaged over each run and smoothed from run to run. Audio thread only.
*/
class AutoTimeAnalyser
{
public:
    AutoTimeAnalyser() = default;

    /** Sets the follower coefficient for a 200 ms averaging time; nothing else is reset. */
    void prepare (double newSampleRate);

    /** Set before each run: the oversampling factor while oversampling, else 1. */
    void setRateFactor (float newRateFactor) noexcept { rateFactor = newRateFactor; }

    void analyse (const float* samples, int numSamples) noexcept;

    /** analyse for up to maximumTogether analysers, each on its own signal of
        the same length, the analysers side by side in vector lanes (the
        followers are a recursion from sample to sample, so one analyser alone
        leaves most of the processor idle). Every analyser ends exactly as its
        own analyse would leave it. */
    static void analyseTogether (AutoTimeAnalyser* const* analysers, const float* const* signals, int count, int numSamples) noexcept;

    static constexpr int maximumTogether = 4;

    /** Sets a follower or result that went non-finite back to 0, where a new
        analyser starts (the followers then seed themselves again). A single
        NaN or infinity in the analysed signal would otherwise stay in them for
        good. Returns true when it reset anything. */
    bool clearNonFiniteState() noexcept;

    double getPeak() const noexcept { return peak; }
    double getMeanSquare() const noexcept { return meanSquare; }
    double getCoefficient() const noexcept { return coefficient; }

    /** Smoothed results in seconds. */
    double autoAttack = 0.0;
    double autoRelease = 0.0;

    /** The per-sample arithmetic, shared by the scalar and the vector loops. */
    static constexpr double attackConstant = 0.05;
    static constexpr double releaseConstant = 1.0;

    /** The followers and sums of one run, as the vector loops keep them. */
    struct Run
    {
        double coefficient, oneMinusCoefficient, peak, meanSquare, attackSum, releaseSum;
    };

#if WENDREL_AVX2_KERNELS
    /** The followers of up to four runs in the lanes of AVX registers; each
        lane does follow's operations in its order. */
    struct Lanes
    {
        __m256d c, d, p, ms, attackSum, releaseSum;

        /** One sample of every lane. */
        WENDREL_TARGET_AVX2 void step (__m128 xs) noexcept
        {
            const auto v = _mm256_cvtps_pd (xs);
            const auto s = _mm256_mul_pd (v, v);
            const auto ds = _mm256_mul_pd (d, s);
            p = _mm256_max_pd (s, _mm256_add_pd (_mm256_mul_pd (c, p), ds));
            ms = _mm256_add_pd (_mm256_mul_pd (c, ms), ds);

            const auto k = _mm256_div_pd (p, ms);
            const auto positive = _mm256_cmp_pd (k, _mm256_setzero_pd(), _CMP_GT_OQ);
            const auto attack = _mm256_div_pd (_mm256_set1_pd (2.0 * attackConstant), k);
            const auto newAttackSum = _mm256_add_pd (attackSum, attack);
            const auto newReleaseSum = _mm256_add_pd (releaseSum, _mm256_sub_pd (_mm256_div_pd (_mm256_set1_pd (2.0 * releaseConstant), k), attack));
            attackSum = _mm256_blendv_pd (attackSum, newAttackSum, positive);
            releaseSum = _mm256_blendv_pd (releaseSum, newReleaseSum, positive);
        }
    };
#endif

private:
    friend class AutoTimeFollowers;

    static constexpr double smoothing = 0.9;

    /** The run that begins with this first sample, the followers seeded. */
    Run startingRun (float first) const noexcept;
    Run begin (float first) noexcept;
    void finish (const Run& run, int numSamples) noexcept;
    static void follow (Run& run, const float* x, int n) noexcept;

    double peak = 0.0;
    double meanSquare = 0.0;
    double coefficient = 0.0;
    double oneMinusCoefficient = 0.0;
    double sampleRate = 0.0;
    float rateFactor = 1.0f;

    /** A run that AutoTimeFollowers followed, waiting to be finished; its signal's
        first sample and length, which must be the analysed signal's. */
    Run pendingRun {};
    const float* pendingSignal = nullptr;
    int pendingLength = 0;
    bool runPending = false;
};
