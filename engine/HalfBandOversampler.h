#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** 2x, 4x or 8x oversampling in stages of half-band polyphase IIR filters,
    computing exactly what juce::dsp::Oversampling<float> computes with
    filterHalfBandPolyphaseIIR at maximum quality without integer latency
    (the same filter designs, the same operations in the same order, the same
    rounding of tiny states to zero after each block), with the same interface.

    The framework runs every all-pass section of a stage one channel and one
    path at a time with its state in memory. Here a stereo stage runs both
    channels of its direct and its delayed path in the four lanes of one
    vector, the states in registers; the paths' sections are a recursion from
    sample to sample, so one lane at a time left most of the processor idle.
*/
class HalfBandOversampler
{
public:
    HalfBandOversampler (size_t numChannels, size_t numStages);

    size_t getOversamplingFactor() const noexcept { return (size_t) 1 << stages.size(); }

    /** The framework's latency of the same stages, in base-rate samples. */
    float getLatencyInSamples() const noexcept { return latency; }

    /** Sizes the stages for blocks of up to this many samples and resets them. */
    void initProcessing (size_t maximumNumberOfSamplesBeforeOversampling);
    void reset() noexcept;

    /** The up-sampled block, valid until the next call; empty before initProcessing. */
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& inputBlock) noexcept;
    void processSamplesDown (juce::dsp::AudioBlock<float>& outputBlock) noexcept;

    /** One 2x stage: all-pass coefficients, direct path first. */
    struct Stage
    {
        std::vector<float> up, down;
        int directUp = 0, directDown = 0;
        juce::AudioBuffer<float> buffer;
        /** Per channel, one state per coefficient. */
        std::vector<float> stateUp, stateDown;
        std::vector<float> delayDown;
        size_t numChannels = 0;

        void reset() noexcept;
        void snapToZero (std::vector<float>& state) noexcept;

        void processUp (const juce::dsp::AudioBlock<const float>& input) noexcept;
        void processDown (juce::dsp::AudioBlock<float>& output) noexcept;
        juce::dsp::AudioBlock<float> processed (size_t numSamples) noexcept;
    };

private:
    std::vector<Stage> stages;
    size_t numChannels;
    float latency = 0.0f;
    bool isReady = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalfBandOversampler)
};
