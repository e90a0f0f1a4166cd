#pragma once

#include <atomic>
#include <limits>

/** Static soft-knee compression curve with attack/release smoothing in dB.

    Turns a detector signal into per-sample linear gains: each sample's level
    in dB goes through the knee curve, the resulting gain change is smoothed by
    one-pole filters (attack while it deepens, release while it recovers), and
    the smoothed change is converted back to a linear factor.

    The threshold, ratio and the two times are read by the editor's make-up
    estimate on the message thread while the audio thread rewrites them once per
    block, so they are relaxed atomics; everything else belongs to the audio thread.
*/
class GainComputer
{
public:
    GainComputer();

    /** Stores the base sample rate and recomputes both coefficients. */
    void prepare (double newSampleRate);

    /** 1 at the base rate, the oversampling factor on up-sampled signal. */
    void setRateFactor (float newRateFactor) noexcept { rateFactor = newRateFactor; }

    void setAttackTime (float milliseconds);
    void setReleaseTime (float milliseconds);

    void setThreshold (float thresholdDb) noexcept { threshold.store (thresholdDb, std::memory_order_relaxed); }
    void setRatio (float newRatio) noexcept;
    void setKnee (float widthDb) noexcept;

    float getThreshold() const noexcept { return threshold.load (std::memory_order_relaxed); }
    float getRatio() const noexcept { return ratio.load (std::memory_order_relaxed); }
    float getAttackTime() const noexcept { return attackTime.load (std::memory_order_relaxed); }
    float getReleaseTime() const noexcept { return releaseTime.load (std::memory_order_relaxed); }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getSlope() const noexcept { return slope; }
    float getState() const noexcept { return state; }

    /** Writes numSamples linear gains for the detector levels in input.
        input and gains must not overlap. */
    void computeGains (const float* input, float* gains, int numSamples) noexcept;

    /** computeGains for up to maximumTogether gain computers, each with its
        own input and gains of the same length. The smoothing is a recursion
        from sample to sample; here the computers' recursions run side by side
        in vector lanes. Every computer's gains, state and reduction are
        exactly those of its own computeGains. */
    static void computeGainsTogether (GainComputer* const* computers,
                                      const float* const* inputs,
                                      float* const* gains,
                                      int count,
                                      int numSamples) noexcept;

    static constexpr int maximumTogether = 4;

    /** The static gain change in dB for a level relative to the threshold. */
    float staticGainChange (float overThresholdDb) const noexcept;

    /** Sets whatever went non-finite back to where a new gain computer starts:
        the smoothed state (which would otherwise stay NaN for good), the
        published reduction, and a time (with its coefficient) that a
        non-finite automatic or tempo-synced value left behind. Returns true
        when it reset anything. */
    bool clearNonFiniteState() noexcept;

    /** Most negative smoothed gain change of the last run, in dB (0 = none). */
    std::atomic<float> gainReduction { 0.0f };

private:
    /** The inputs a coefficient was last computed from: times are set every
        block, and an unchanged time keeps its coefficient instead of paying
        for the exponential again. */
    struct CoefficientSource
    {
        float seconds = std::numeric_limits<float>::quiet_NaN();
        float rateFactor = std::numeric_limits<float>::quiet_NaN();
        double sampleRate = std::numeric_limits<double>::quiet_NaN();
    };

    float coefficientFor (float seconds) const noexcept;
    void updateCoefficient (float seconds, float& coefficient, CoefficientSource& source) noexcept;
    /** First pass: the static curve's gain change in dB for every sample. */
    void computeStaticChanges (const float* input, float* changes, int numSamples) noexcept;
    /** Second pass: attack/release smoothing in place; publishes the reduction. */
    void smooth (float* changes, int numSamples) noexcept;

    double sampleRate = 0.0;
    float rateFactor = 1.0f;

    std::atomic<float> threshold { 0.0f };
    std::atomic<float> ratio { 5.0f };
    static constexpr float initialAttackTime = 0.01f;
    static constexpr float initialReleaseTime = 0.15f;

    std::atomic<float> attackTime { initialAttackTime };
    std::atomic<float> releaseTime { initialReleaseTime };

    float slope = -0.8f;
    float kneeWidth = 0.0f;
    float kneeHalfWidth = 0.0f;
    float attackCoefficient = 1.0f;
    float releaseCoefficient = 1.0f;
    CoefficientSource attackSource, releaseSource;
    float state = 0.0f;

    /** The level below which the curve is 0, for the threshold and knee it
        was computed from. */
    float quietLevel = 0.0f;
    float quietThreshold = std::numeric_limits<float>::quiet_NaN();
    float quietKneeHalfWidth = std::numeric_limits<float>::quiet_NaN();
};
