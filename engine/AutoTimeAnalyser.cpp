#include "AutoTimeAnalyser.h"
#include "FloatEquality.h"
#include "SampleGuard.h"

#include <algorithm>
#include <cmath>

void AutoTimeAnalyser::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    coefficient = std::exp (-1.0 / (0.2 * sampleRate));
    oneMinusCoefficient = 1.0 - coefficient;
}

void AutoTimeAnalyser::analyse (const float* x, int n) noexcept
{
    // Without a single sample there is nothing to seed from, and averaging over
    // zero samples would turn both results into NaN for good.
    if (n <= 0)
        return;

    // The followers start from the first value itself, so a fresh analyser
    // does not report a huge crest factor while they fill up.
    if (exactlyEqual (peak, 0.0))
        peak = x[0];
    if (exactlyEqual (meanSquare, 0.0))
        meanSquare = x[0];

    const auto c = coefficient;
    const auto d = oneMinusCoefficient;
    auto p = peak;
    auto ms = meanSquare;
    double attackSum = 0.0;
    double releaseSum = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const auto v = (double) x[i];
        const auto s = v * v;
        p = std::max (c * p + d * s, s);
        ms = c * ms + d * s;

        const auto k = p / ms;

        // Negative and NaN quotients (0/0) count as 0 and add nothing.
        if (k > 0.0)
        {
            const auto attack = 2.0 * attackConstant / k;
            attackSum += attack;
            releaseSum += 2.0 * releaseConstant / k - attack;
        }
    }

    peak = p;
    meanSquare = ms;

    const auto m = (double) ((float) n * rateFactor);
    const auto attackAverage = attackSum / m;
    const auto releaseAverage = releaseSum / m;

    autoAttack = 0.1 * attackAverage + smoothing * autoAttack;
    autoRelease = smoothing * autoRelease + 0.1 * releaseAverage;
}

bool AutoTimeAnalyser::clearNonFiniteState() noexcept
{
    // Non-short-circuiting: every member is looked at.
    return SampleGuard::resetIfNotFinite (peak)
           | SampleGuard::resetIfNotFinite (meanSquare)
           | SampleGuard::resetIfNotFinite (autoAttack)
           | SampleGuard::resetIfNotFinite (autoRelease);
}
