#include "GainComputer.h"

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
    gainReduction.exchange (0.0f);

    if (n <= 0)
        return;

    // First pass: the static curve, which does not depend on the state, so it
    // runs without the loop-carried dependency of the smoothing below.
    const auto thresholdDb = getThreshold();

    for (int i = 0; i < n; ++i)
    {
        const auto level = 20.0f * std::log10 (std::abs (input[i]));
        gains[i] = staticGainChange (level - thresholdDb);
    }

    // Second pass: attack/release smoothing in dB, the deepest state tracked
    // locally and published once.
    const auto attack = attackCoefficient;
    const auto release = releaseCoefficient;
    auto s = state;
    auto deepest = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const auto d = gains[i] - s;
        s = s + d * (d < 0.0f ? attack : release);
        gains[i] = s;
        deepest = s < deepest ? s : deepest;
    }

    state = s;

    if (gainReduction.load() > deepest)
        gainReduction.exchange (deepest);

    // Third pass: dB to linear factors.
    for (int i = 0; i < n; ++i)
        gains[i] = std::pow (10.0f, 0.05f * gains[i]);
}
