#pragma once

#include "DryDelayLine.h"

#include <juce_dsp/juce_dsp.h>

/** Mixes a dry block, delayed by the wet path's latency, into the wet block:
    dry x (1 - mix) + wet x mix, both gains ramped over 50 ms.

    The same computation as juce::dsp::DryWetMixer<float> with its default
    linear rule, to the bit (same gain smoothing, same FIFO of dry samples, same
    Thiran-interpolated delay), with the dry delay run by DryDelayLine, which
    does in one copy what the framework's delay line does sample by sample.
*/
class DryWetMix
{
public:
    explicit DryWetMix (int maximumWetLatencyInSamples);

    void setWetMixProportion (float newWetMixProportion);
    void setWetLatency (float wetLatencySamples);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    /** Clears a non-finite state out of the dry delay; true when there was
        one. The dry FIFO holds nothing between blocks. */
    bool clearNonFiniteState() noexcept { return dryDelayLine.clearNonFiniteState(); }

    void pushDrySamples (const juce::dsp::AudioBlock<const float> drySamples);
    void mixWetSamples (juce::dsp::AudioBlock<float> wetSamples);

private:
    void update();

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryVolume, wetVolume;
    DryDelayLine dryDelayLine;
    juce::AudioBuffer<float> bufferDry;
    juce::SingleThreadedAbstractFifo fifo;
    float mix = 1.0f;
    int maximumWetLatencyInSamples = 0;
    double sampleRate = 44100.0;
};
