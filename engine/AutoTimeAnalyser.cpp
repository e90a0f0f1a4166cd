/*
 * Derives automatic attack and release times one run at a time. begin seeds the peak and
 * mean-square followers, follow steps them per sample and sums times from their quotient, and
 * finish stores the followers and smooths the run's averages into the results. analyseTogether
 * does the same for up to four analysers, with their followers in AVX2 or SSE2 lanes where these
 * are built and available. When AutoTimeFollowers has already followed the runs, it only finishes
 * them.
 */
#include "AutoTimeAnalyser.h"
#include "CpuFeatures.h"
#include "FloatEquality.h"
#include "SampleGuard.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || WENDREL_AVX2_KERNELS
#include <immintrin.h>
#endif

void AutoTimeAnalyser::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // A 0.2 s time constant: at 48 kHz that is 9600 samples and a coefficient of exp(-1/9600),
    // about 0.999896.
    coefficient = std::exp (-1.0 / (0.2 * sampleRate));
    oneMinusCoefficient = 1.0 - coefficient;
}

AutoTimeAnalyser::Run AutoTimeAnalyser::startingRun (float first) const noexcept
{
    // The followers start from the first value itself, so a fresh analyser
    // does not report a huge crest factor while they fill up.
    const auto p = exactlyEqual (peak, 0.0) ? (double) first : peak;
    const auto ms = exactlyEqual (meanSquare, 0.0) ? (double) first : meanSquare;
    return { coefficient, oneMinusCoefficient, p, ms, 0.0, 0.0 };
}

AutoTimeAnalyser::Run AutoTimeAnalyser::begin (float first) noexcept
{
    const auto run = startingRun (first);
    peak = run.peak;
    meanSquare = run.meanSquare;
    return run;
}

// Static, so it works only on the run: locals keep the recursion in registers, and the run is
// written back whole at the end.
void AutoTimeAnalyser::follow (Run& run, const float* x, int n) noexcept
{
    const auto c = run.coefficient;
    const auto d = run.oneMinusCoefficient;
    auto p = run.peak;
    auto ms = run.meanSquare;
    auto attackSum = run.attackSum;
    auto releaseSum = run.releaseSum;

    for (int i = 0; i < n; ++i)
    {
        const auto v = (double) x[i];
        const auto s = v * v;
        // The peak follower decays like the mean square but jumps at once to any larger square, so
        // it is never below the current square.
        p = std::max (c * p + d * s, s);
        ms = c * ms + d * s;

        // k is the squared crest factor. A steady level, with both followers on one square, gives
        // k = 1, attack 0.1 and release step 2 - 0.1 = 1.9. A quotient of k = 20 gives 0.005 and
        // 0.1 - 0.005 = 0.095.
        const auto k = p / ms;

        // Negative and NaN quotients (0/0) count as 0 and add nothing.
        if (k > 0.0)
        {
            const auto attack = 2.0 * attackConstant / k;
            attackSum += attack;
            releaseSum += 2.0 * releaseConstant / k - attack;
        }
    }

    run = { c, d, p, ms, attackSum, releaseSum };
}

void AutoTimeAnalyser::finish (const Run& run, int n) noexcept
{
    peak = run.peak;
    meanSquare = run.meanSquare;

    // Divides by the run length times the rate factor, formed in float: 512 samples at a factor of
    // 4 give m = 2048.
    const auto m = (double) ((float) n * rateFactor);
    const auto attackAverage = run.attackSum / m;
    const auto releaseAverage = run.releaseSum / m;

    // Weights of 0.1 and 0.9 per run: from 0, a steady average of 0.05 gives 0.005, then 0.0095,
    // approaching 0.05.
    autoAttack = 0.1 * attackAverage + smoothing * autoAttack;
    autoRelease = smoothing * autoRelease + 0.1 * releaseAverage;
}

// Clears any pending run first, so a run that AutoTimeFollowers left for analyseTogether is
// dropped rather than finished later.
void AutoTimeAnalyser::analyse (const float* x, int n) noexcept
{
    // Without a single sample there is nothing to seed from, and averaging over
    // zero samples would turn both results into NaN for good.
    runPending = false;

    if (n <= 0)
        return;

    auto run = begin (x[0]);
    follow (run, x, n);
    finish (run, n);
}

//==============================================================================
namespace
{
using Run = AutoTimeAnalyser::Run;
// Doubling is exact in floating point, so these equal the 2.0 * constant that the scalar loop
// divides by.
constexpr auto attackNumerator = 2.0 * AutoTimeAnalyser::attackConstant;
constexpr auto releaseNumerator = 2.0 * AutoTimeAnalyser::releaseConstant;

#if defined(__SSE2__)
/** follow for two runs, one per lane; each lane does the scalar loop's
    operations in its order. std::max (a, s) is a < s ? s : a, which is
    maxpd (s, a); a sum is only replaced where the quotient is positive. */
void followPair (Run& r0, Run& r1, const float* x0, const float* x1, int n) noexcept
{
    const auto c = _mm_setr_pd (r0.coefficient, r1.coefficient);
    const auto d = _mm_setr_pd (r0.oneMinusCoefficient, r1.oneMinusCoefficient);
    auto p = _mm_setr_pd (r0.peak, r1.peak);
    auto ms = _mm_setr_pd (r0.meanSquare, r1.meanSquare);
    auto attackSum = _mm_setr_pd (r0.attackSum, r1.attackSum);
    auto releaseSum = _mm_setr_pd (r0.releaseSum, r1.releaseSum);
    const auto attackN = _mm_set1_pd (attackNumerator);
    const auto releaseN = _mm_set1_pd (releaseNumerator);
    const auto zero = _mm_setzero_pd();

    for (int i = 0; i < n; ++i)
    {
        const auto v = _mm_setr_pd ((double) x0[i], (double) x1[i]);
        const auto s = _mm_mul_pd (v, v);
        const auto ds = _mm_mul_pd (d, s);
        p = _mm_max_pd (s, _mm_add_pd (_mm_mul_pd (c, p), ds));
        ms = _mm_add_pd (_mm_mul_pd (c, ms), ds);

        const auto k = _mm_div_pd (p, ms);
        // A NaN compares false here, as in the scalar test, so 0/0 leaves both sums unchanged.
        const auto positive = _mm_cmpgt_pd (k, zero);
        const auto attack = _mm_div_pd (attackN, k);
        const auto newAttackSum = _mm_add_pd (attackSum, attack);
        const auto newReleaseSum = _mm_add_pd (releaseSum, _mm_sub_pd (_mm_div_pd (releaseN, k), attack));
        // Mask select: the new sum where the quotient is positive, the old sum elsewhere.
        attackSum = _mm_or_pd (_mm_and_pd (positive, newAttackSum), _mm_andnot_pd (positive, attackSum));
        releaseSum = _mm_or_pd (_mm_and_pd (positive, newReleaseSum), _mm_andnot_pd (positive, releaseSum));
    }

    alignas (16) double out[5][2];
    _mm_store_pd (out[0], p);
    _mm_store_pd (out[1], ms);
    _mm_store_pd (out[2], attackSum);
    _mm_store_pd (out[3], releaseSum);
    r0 = { r0.coefficient, r0.oneMinusCoefficient, out[0][0], out[1][0], out[2][0], out[3][0] };
    r1 = { r1.coefficient, r1.oneMinusCoefficient, out[0][1], out[1][1], out[2][1], out[3][1] };
}
#endif

#if WENDREL_AVX2_KERNELS
/** follow for up to four runs in the lanes of one AVX register; unused
    lanes follow silence. */
WENDREL_TARGET_AVX2 void followFour (Run* const* runs, const float* const* x, int count, int n) noexcept
{
    alignas (32) double lanes[6][4] = {};
    const float* source[4];
    const float silence[4] = {};

    for (int l = 0; l < 4; ++l)
    {
        const auto* r = l < count ? runs[l] : nullptr;
        lanes[0][l] = r != nullptr ? r->coefficient : 0.0;
        lanes[1][l] = r != nullptr ? r->oneMinusCoefficient : 0.0;
        // An unused lane has both coefficients at 0 and reads silence, so its quotient becomes
        // 0/0, which the mask ignores, and the lane is never written back.
        lanes[2][l] = r != nullptr ? r->peak : 1.0;
        lanes[3][l] = r != nullptr ? r->meanSquare : 1.0;
        lanes[4][l] = r != nullptr ? r->attackSum : 0.0;
        lanes[5][l] = r != nullptr ? r->releaseSum : 0.0;
        source[l] = l < count ? x[l] : silence;
    }

    AutoTimeAnalyser::Lanes f { _mm256_load_pd (lanes[0]), _mm256_load_pd (lanes[1]), _mm256_load_pd (lanes[2]), _mm256_load_pd (lanes[3]), _mm256_load_pd (lanes[4]), _mm256_load_pd (lanes[5]) };

    // Four samples of every lane at a time, turned from one row per signal
    // into one row per sample; an unused lane reads its four silent samples.
    const int stride[4] = { 4, count > 1 ? 4 : 0, count > 2 ? 4 : 0, count > 3 ? 4 : 0 };
    const float* rows[4] = { source[0], source[1], source[2], source[3] };

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        auto r0 = _mm_loadu_ps (rows[0]);
        auto r1 = _mm_loadu_ps (rows[1]);
        auto r2 = _mm_loadu_ps (rows[2]);
        auto r3 = _mm_loadu_ps (rows[3]);
        // After the transpose, r0 holds sample i of all four signals, r1 holds sample i + 1, and
        // so on, in the order step needs.
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        f.step (r0);
        f.step (r1);
        f.step (r2);
        f.step (r3);

        for (int l = 0; l < 4; ++l)
            rows[l] += stride[l];
    }

    // The last samples, fewer than four, go one by one; the conditions give unused lanes 0 without
    // indexing silence.
    for (; i < n; ++i)
        f.step (_mm_setr_ps (source[0][i], count > 1 ? source[1][i] : 0.0f, count > 2 ? source[2][i] : 0.0f, count > 3 ? source[3][i] : 0.0f));

    _mm256_store_pd (lanes[2], f.p);
    _mm256_store_pd (lanes[3], f.ms);
    _mm256_store_pd (lanes[4], f.attackSum);
    _mm256_store_pd (lanes[5], f.releaseSum);

    for (int l = 0; l < count; ++l)
        *runs[l] = { runs[l]->coefficient, runs[l]->oneMinusCoefficient, lanes[2][l], lanes[3][l], lanes[4][l], lanes[5][l] };
}
#endif
} // namespace

void AutoTimeAnalyser::analyseTogether (AutoTimeAnalyser* const* analysers, const float* const* x, int count, int n) noexcept
{
    if (n <= 0 || count <= 0)
        return;

    count = std::min (count, maximumTogether);

    // Runs that AutoTimeFollowers followed alongside other work only need finishing.
    bool allPending = true;
    // Every analyser's parked run must match this call's signal pointer and length; a single
    // mismatch drops them all and the analysis below starts over.
    for (int a = 0; a < count; ++a)
        allPending = allPending && analysers[a]->runPending && analysers[a]->pendingSignal == x[a] && analysers[a]->pendingLength == n;

    if (allPending)
    {
        for (int a = 0; a < count; ++a)
        {
            analysers[a]->runPending = false;
            analysers[a]->finish (analysers[a]->pendingRun, n);
        }
        return;
    }

    for (int a = 0; a < count; ++a)
        analysers[a]->runPending = false;

    Run runs[maximumTogether];
    for (int a = 0; a < count; ++a)
        runs[a] = analysers[a]->begin (x[a][0]);

    int done = 0;

#if WENDREL_AVX2_KERNELS
    // AVX2 takes every lane at once and sets done to count, so the loops below do nothing; with a
    // single analyser it is skipped.
    if (count > 1 && CpuFeatures::hasAvx2())
    {
        Run* runPointers[maximumTogether];
        for (int a = 0; a < count; ++a)
            runPointers[a] = &runs[a];

        followFour (runPointers, x, count, n);
        done = count;
    }
#endif

#if defined(__SSE2__)
    // Without AVX2, three analysers run as one SSE2 pair for 0 and 1 and the scalar loop for 2.
    for (; done + 2 <= count; done += 2)
        followPair (runs[done], runs[done + 1], x[done], x[done + 1], n);
#endif

    for (; done < count; ++done)
        follow (runs[done], x[done], n);

    for (int a = 0; a < count; ++a)
        analysers[a]->finish (runs[a], n);
}

bool AutoTimeAnalyser::clearNonFiniteState() noexcept
{
    // Non-short-circuiting: every member is looked at.
    return SampleGuard::resetIfNotFinite (peak)
           | SampleGuard::resetIfNotFinite (meanSquare)
           | SampleGuard::resetIfNotFinite (autoAttack)
           | SampleGuard::resetIfNotFinite (autoRelease);
}
