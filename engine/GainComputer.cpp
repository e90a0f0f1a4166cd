#include "GainComputer.h"
#include "FloatEquality.h"

#include "DecibelMathAvx2.h"
#include "SampleGuard.h"

#include <algorithm>
#include <cmath>

GainComputer::GainComputer()
{
    updateCoefficient (attackTime.load(), attackCoefficient, attackSource);
    updateCoefficient (releaseTime.load(), releaseCoefficient, releaseSource);
}

void GainComputer::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    updateCoefficient (getAttackTime(), attackCoefficient, attackSource);
    updateCoefficient (getReleaseTime(), releaseCoefficient, releaseSource);
}

void GainComputer::updateCoefficient (float seconds, float& coefficient, CoefficientSource& source) noexcept
{
    if (exactlyEqual (seconds, source.seconds) && exactlyEqual (rateFactor, source.rateFactor) && exactlyEqual (sampleRate, source.sampleRate))
        return;

    coefficient = coefficientFor (seconds);
    source = { seconds, rateFactor, sampleRate };
}

float GainComputer::coefficientFor (float seconds) const noexcept
{
    // A time of 0 gives -1/0 = -inf and so a coefficient of 1: the state then
    // follows the static curve at once.
    return 1.0f - std::exp (-1.0f / ((float) sampleRate * seconds * rateFactor));
}

void GainComputer::setAttackTime (float milliseconds)
{
    const auto seconds = milliseconds / 1000.0f;
    attackTime.store (seconds, std::memory_order_relaxed);
    updateCoefficient (seconds, attackCoefficient, attackSource);
}

void GainComputer::setReleaseTime (float milliseconds)
{
    const auto seconds = milliseconds / 1000.0f;
    releaseTime.store (seconds, std::memory_order_relaxed);
    updateCoefficient (seconds, releaseCoefficient, releaseSource);
}

bool GainComputer::clearNonFiniteState() noexcept
{
    bool reset = SampleGuard::resetIfNotFinite (state);

    if (! std::isfinite (gainReduction.load()))
    {
        gainReduction.store (0.0f);
        reset = true;
    }

    if (! (std::isfinite (getAttackTime()) && std::isfinite (attackCoefficient)))
    {
        attackSource = {};
        setAttackTime (initialAttackTime * 1000.0f);
        reset = true;
    }

    if (! (std::isfinite (getReleaseTime()) && std::isfinite (releaseCoefficient)))
    {
        releaseSource = {};
        setReleaseTime (initialReleaseTime * 1000.0f);
        reset = true;
    }

    return reset;
}

void GainComputer::setRatio (float newRatio) noexcept
{
    ratio.store (newRatio, std::memory_order_relaxed);
    slope = 1.0f / newRatio - 1.0f;
}

void GainComputer::setKnee (float widthDb) noexcept
{
    kneeWidth = widthDb;
    kneeHalfWidth = widthDb * 0.5f;
}

float GainComputer::staticGainChange (float o) const noexcept
{
    const auto h = kneeHalfWidth;

    if (o <= -h)
        return 0.0f;

    if (o <= h)
    {
        const auto t = o + h;
        return slope * 0.5f * (t * t) / kneeWidth;
    }

    return slope * o;
}

namespace
{
#if WENDREL_AVX2_KERNELS
/** The static curve for eight levels at a time, as the SSE2 loop computes it
    for four. */
WENDREL_TARGET_AVX2 int staticChangesAvx2 (const float* input, float* changes, int n, float quiet, float thresholdDb, float kneeHalfWidth, float slope, float kneeWidth) noexcept
{
    const auto absMask = _mm256_castsi256_ps (_mm256_set1_epi32 (0x7fffffff));
    const auto quietV = _mm256_set1_ps (quiet);
    const auto twenty = _mm256_set1_ps (20.0f);
    const auto thresholdV = _mm256_set1_ps (thresholdDb);
    const auto h = _mm256_set1_ps (kneeHalfWidth);
    const auto minusH = _mm256_set1_ps (-kneeHalfWidth);
    const auto slopeV = _mm256_set1_ps (slope);
    const auto halfSlope = _mm256_set1_ps (slope * 0.5f);
    const auto width = _mm256_set1_ps (kneeWidth);

    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const auto a = _mm256_and_ps (_mm256_loadu_ps (input + i), absMask);

        if (_mm256_movemask_ps (_mm256_cmp_ps (a, quietV, _CMP_LT_OQ)) == 0xff)
        {
            _mm256_storeu_ps (changes + i, _mm256_setzero_ps());
            continue;
        }

        const auto o = _mm256_sub_ps (_mm256_mul_ps (twenty, DecibelMath::avx2::log10 (a)), thresholdV);
        const auto t = _mm256_add_ps (o, h);
        const auto knee = _mm256_div_ps (_mm256_mul_ps (halfSlope, _mm256_mul_ps (t, t)), width);
        const auto linear = _mm256_mul_ps (slopeV, o);
        const auto inKnee = _mm256_cmp_ps (o, h, _CMP_LE_OQ);
        const auto below = _mm256_cmp_ps (o, minusH, _CMP_LE_OQ);
        const auto change = _mm256_blendv_ps (linear, knee, inKnee);
        _mm256_storeu_ps (changes + i, _mm256_andnot_ps (below, change));
    }

    return i;
}

WENDREL_TARGET_AVX2 int toLinearAvx2 (float* gains, int n) noexcept
{
    const auto twentieth = _mm256_set1_ps (0.05f);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps (gains + i, DecibelMath::avx2::exp10 (_mm256_mul_ps (twentieth, _mm256_loadu_ps (gains + i))));
    return i;
}
#endif

/** Third pass: dB to linear factors, 10^(0.05 x). */
void toLinear (float* gains, int n) noexcept
{
    int i = 0;

#if WENDREL_AVX2_KERNELS
    if (CpuFeatures::hasAvx2())
        i = toLinearAvx2 (gains, n);
#endif

#if defined(__SSE2__)
    {
        const auto twentieth = _mm_set1_ps (0.05f);
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps (gains + i, DecibelMath::exp10 (_mm_mul_ps (twentieth, _mm_loadu_ps (gains + i))));
    }
#endif

    for (; i < n; ++i)
        gains[i] = DecibelMath::exp10 (0.05f * gains[i]);
}

#if defined(__SSE2__)
/** The smoothing of up to four computers, one per lane, four samples at a
    time turned from one row per computer into one row per sample. Each lane
    does the scalar loop's operations: s + (d < 0 ? d * attack : d * release),
    and the deepest state as s < deepest ? s : deepest, which is minps. */
void smoothTogether (float* const* x, const float* attack, const float* release, float* state, float* deepest, int count, int n) noexcept
{
    alignas (16) float lanes[4][4] = {};
    for (int l = 0; l < count; ++l)
    {
        lanes[0][l] = attack[l];
        lanes[1][l] = release[l];
        lanes[2][l] = state[l];
    }

    const auto a = _mm_load_ps (lanes[0]);
    const auto r = _mm_load_ps (lanes[1]);
    auto s = _mm_load_ps (lanes[2]);
    auto low = _mm_setzero_ps();
    const auto zero = _mm_setzero_ps();

    auto step = [&] (__m128 g) noexcept
    {
        const auto d = _mm_sub_ps (g, s);
        const auto byAttack = _mm_mul_ps (d, a);
        const auto byRelease = _mm_mul_ps (d, r);
        const auto deepening = _mm_cmplt_ps (d, zero);
        s = _mm_add_ps (s, _mm_or_ps (_mm_and_ps (deepening, byAttack), _mm_andnot_ps (deepening, byRelease)));
        low = _mm_min_ps (s, low);
        return s;
    };

    float spare[4] = {};
    float* rows[4];
    for (int l = 0; l < 4; ++l)
        rows[l] = l < count ? x[l] : spare;
    const int stride[4] = { 4, count > 1 ? 4 : 0, count > 2 ? 4 : 0, count > 3 ? 4 : 0 };

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        auto r0 = _mm_loadu_ps (rows[0]);
        auto r1 = _mm_loadu_ps (rows[1]);
        auto r2 = _mm_loadu_ps (rows[2]);
        auto r3 = _mm_loadu_ps (rows[3]);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        r0 = step (r0);
        r1 = step (r1);
        r2 = step (r2);
        r3 = step (r3);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_storeu_ps (rows[0], r0);
        _mm_storeu_ps (rows[1], r1);
        _mm_storeu_ps (rows[2], r2);
        _mm_storeu_ps (rows[3], r3);

        for (int l = 0; l < 4; ++l)
            rows[l] += stride[l];
    }

    for (; i < n; ++i)
    {
        alignas (16) float column[4];
        for (int l = 0; l < 4; ++l)
            column[l] = l < count ? x[l][i] : 0.0f;
        _mm_store_ps (column, step (_mm_load_ps (column)));
        for (int l = 0; l < count; ++l)
            x[l][i] = column[l];
    }

    _mm_store_ps (lanes[2], s);
    _mm_store_ps (lanes[3], low);
    for (int l = 0; l < count; ++l)
    {
        state[l] = lanes[2][l];
        deepest[l] = lanes[3][l];
    }
}
#endif
} // namespace

void GainComputer::computeStaticChanges (const float* input, float* gains, int n) noexcept
{
    const auto thresholdDb = getThreshold();

    // Below the knee's lower end the curve is exactly 0 whatever the level, so
    // samples quieter than that skip the logarithm. The bound sits 0.01 dB
    // under the knee, far more than the level's rounding.
    if (! (exactlyEqual (thresholdDb, quietThreshold) && exactlyEqual (kneeHalfWidth, quietKneeHalfWidth)))
    {
        quietLevel = (float) std::pow (10.0, ((double) thresholdDb - (double) kneeHalfWidth - 0.01) / 20.0);
        quietThreshold = thresholdDb;
        quietKneeHalfWidth = kneeHalfWidth;
    }

    const auto quiet = quietLevel;

    int i = 0;

#if WENDREL_AVX2_KERNELS
    if (CpuFeatures::hasAvx2())
        i = staticChangesAvx2 (input, gains, n, quiet, thresholdDb, kneeHalfWidth, slope, kneeWidth);
#endif

#if defined(__SSE2__)
    {
        const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        const auto quietV = _mm_set1_ps (quiet);
        const auto twenty = _mm_set1_ps (20.0f);
        const auto thresholdV = _mm_set1_ps (thresholdDb);
        const auto h = _mm_set1_ps (kneeHalfWidth);
        const auto minusH = _mm_set1_ps (-kneeHalfWidth);
        const auto slopeV = _mm_set1_ps (slope);
        const auto halfSlope = _mm_set1_ps (slope * 0.5f);
        const auto width = _mm_set1_ps (kneeWidth);

        for (; i + 4 <= n; i += 4)
        {
            const auto a = _mm_and_ps (_mm_loadu_ps (input + i), absMask);

            if (_mm_movemask_ps (_mm_cmplt_ps (a, quietV)) == 0xf)
            {
                _mm_storeu_ps (gains + i, _mm_setzero_ps());
                continue;
            }

            // staticGainChange for four levels, each branch's own arithmetic.
            const auto o = _mm_sub_ps (_mm_mul_ps (twenty, DecibelMath::log10 (a)), thresholdV);
            const auto t = _mm_add_ps (o, h);
            const auto knee = _mm_div_ps (_mm_mul_ps (halfSlope, _mm_mul_ps (t, t)), width);
            const auto linear = _mm_mul_ps (slopeV, o);
            const auto inKnee = _mm_cmple_ps (o, h);
            const auto below = _mm_cmple_ps (o, minusH);
            const auto change = _mm_or_ps (_mm_and_ps (inKnee, knee), _mm_andnot_ps (inKnee, linear));
            _mm_storeu_ps (gains + i, _mm_andnot_ps (below, change));
        }
    }
#endif

    for (; i < n; ++i)
    {
        const auto a = std::abs (input[i]);
        gains[i] = a < quiet ? 0.0f : staticGainChange (20.0f * DecibelMath::log10 (a) - thresholdDb);
    }
}

void GainComputer::smooth (float* gains, int n) noexcept
{
    // Attack/release smoothing in dB, the deepest state tracked locally and
    // published once.
    const auto attack = attackCoefficient;
    const auto release = releaseCoefficient;
    auto s = state;
    auto deepest = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const auto d = gains[i] - s;

        // s + d * (d < 0 ? attack : release), with both products formed while
        // the sign is tested, which shortens the chain from one sample to the
        // next. The product of the chosen factor is the chosen product.
        const auto byAttack = d * attack;
        const auto byRelease = d * release;
        s = s + (d < 0.0f ? byAttack : byRelease);
        gains[i] = s;
        deepest = s < deepest ? s : deepest;
    }

    state = s;
    gainReduction.store (deepest);
}

void GainComputer::computeGains (const float* input, float* gains, int n) noexcept
{
    auto* self = this;
    computeGainsTogether (&self, &input, &gains, 1, n);
}

void GainComputer::computeGainsTogether (GainComputer* const* computers, const float* const* inputs, float* const* gains, int count, int n) noexcept
{
    count = std::min (count, maximumTogether);

    // The editor's timer reads the reduction at any moment; it is written once
    // per run, at the end, so a read during a run sees the last run's value and
    // never a passing 0 (which would drop the needle for a frame).
    if (n <= 0)
    {
        for (int c = 0; c < count; ++c)
            computers[c]->gainReduction.store (0.0f);
        return;
    }

    // The static curve does not depend on the state, so it runs without the
    // loop-carried dependency of the smoothing.
    for (int c = 0; c < count; ++c)
        computers[c]->computeStaticChanges (inputs[c], gains[c], n);

#if defined(__SSE2__)
    if (count > 1)
    {
        float attack[maximumTogether], release[maximumTogether], state[maximumTogether], deepest[maximumTogether];
        for (int c = 0; c < count; ++c)
        {
            attack[c] = computers[c]->attackCoefficient;
            release[c] = computers[c]->releaseCoefficient;
            state[c] = computers[c]->state;
        }

        smoothTogether (gains, attack, release, state, deepest, count, n);

        for (int c = 0; c < count; ++c)
        {
            computers[c]->state = state[c];
            computers[c]->gainReduction.store (deepest[c]);
        }
    }
    else
#endif
    {
        for (int c = 0; c < count; ++c)
            computers[c]->smooth (gains[c], n);
    }

    for (int c = 0; c < count; ++c)
        toLinear (gains[c], n);
}
