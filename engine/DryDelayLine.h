#pragma once

#include <juce_dsp/juce_dsp.h>

#include <limits>
#include <vector>

/** A short fractional delay for a dry signal, with Thiran all-pass
    interpolation: what juce::dsp::DelayLine<float, Thiran> computes through its
    block process, sample for sample, but run a block at a time: each channel
    keeps its last few input samples in time order and reads them with fixed
    offsets, and at a whole-sample delay the block is simply copied.
*/
class DryDelayLine
{
public:
    explicit DryDelayLine (int maximumDelayInSamples);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    /** Clamped to [0, maximum delay]; above 0.618 samples of fraction, as the
        Thiran interpolator needs, by moving a whole sample into the fraction. */
    void setDelay (float newDelayInSamples);

    /** Resets the interpolator's state when a NaN or infinity that went
        through left it non-finite (it would stay so for good), and zeroes such
        samples in the history with it. Returns true when it did. */
    bool clearNonFiniteState() noexcept;

    /** Delays numSamples of one channel; input and output may be the same. */
    void process (int channel, const float* input, float* output, int numSamples) noexcept;

private:
    void processChunk (int channel, const float* input, float* output, int numSamples) noexcept;

    /** Per channel: the last `totalSize` inputs, oldest first, then room for a block. */
    std::vector<std::vector<float>> lines;
    std::vector<float> v;
    int maximumBlockSize = 0;

    float delay = 0.0f, delayFrac = 0.0f, alpha = 0.0f;
    /** The last value setDelay was given (NaN before the first), which the
        values above were derived from. */
    float requestedDelay = std::numeric_limits<float>::quiet_NaN();
    int delayInt = 0, totalSize = 4;
};
