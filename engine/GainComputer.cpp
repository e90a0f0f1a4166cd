#include "GainComputer.h"

#include "DecibelMath.h"
#include "SampleGuard.h"

#include <cmath>

GainComputer::GainComputer()
{
    attackCoefficient = coefficientFor (attackTime.load());
    releaseCoefficient = coefficientFor (releaseTime.load());
}

void GainComputer::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    attackCoefficient = coefficientFor (getAttackTime());
    releaseCoefficient = coefficientFor (getReleaseTime());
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
    attackCoefficient = coefficientFor (seconds);
}

void GainComputer::setReleaseTime (float milliseconds)
{
    const auto seconds = milliseconds / 1000.0f;
    releaseTime.store (seconds, std::memory_order_relaxed);
    releaseCoefficient = coefficientFor (seconds);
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
        setAttackTime (initialAttackTime * 1000.0f);
        reset = true;
    }

    if (! (std::isfinite (getReleaseTime()) && std::isfinite (releaseCoefficient)))
    {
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

void GainComputer::computeGains (const float* input, float* gains, int n) noexcept
{
    // The editor's timer reads the reduction at any moment; it is written once
    // per run, at the end, so a read during a run sees the last run's value and
    // never a passing 0 (which would drop the needle for a frame).
    if (n <= 0)
    {
        gainReduction.store (0.0f);
        return;
    }

    // First pass: the static curve, which does not depend on the state, so it
    // runs without the loop-carried dependency of the smoothing below.
    const auto thresholdDb = getThreshold();

    // Below the knee's lower end the curve is exactly 0 whatever the level, so
    // samples quieter than that skip the logarithm. The bound sits 0.01 dB
    // under the knee, far more than the level's rounding.
    const auto quiet = (float) std::pow (10.0, ((double) thresholdDb - (double) kneeHalfWidth - 0.01) / 20.0);

    int i = 0;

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

    // Second pass: attack/release smoothing in dB, the deepest state tracked
    // locally and published once.
    const auto attack = attackCoefficient;
    const auto release = releaseCoefficient;
    auto s = state;
    auto deepest = 0.0f;

    for (i = 0; i < n; ++i)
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

    // Third pass: dB to linear factors, 10^(0.05 x).
    i = 0;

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
