#include "KernelBench.h"

#include "engine/DryWetMix.h"
#include "engine/SimpleCompressor.h"

// The dry/wet mix against juce::dsp::DryWetMixer<float>, and its dry delay
// against juce::dsp::DelayLine<float, Thiran>, set up as each band's mixer is.
namespace
{
using namespace KernelBench;
using JuceMixer = juce::dsp::DryWetMixer<float>;
using JuceDelay = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Thiran>;

/** The band's mixer holds up to 20 samples of wet latency. */
constexpr int maximumWetLatency = 20;

template <typename Mixer>
void prepare (Mixer& mixer, int blockSize)
{
    mixer.prepare (spec (blockSize));
    mixer.setWetLatency (0.0f); // no oversampling, the default
    // Half wet: at a mix of 1 the dry side would be multiplied by 0 and a
    // wrong dry signal could not show in the comparison. The gains ramp to it
    // during the comparison and are steady while timed.
    mixer.setWetMixProportion (0.5f);
}

template <typename Mixer>
void mixBlock (Mixer& mixer, const juce::AudioBuffer<float>& dry, juce::AudioBuffer<float>& wet)
{
    mixer.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
    mixer.mixWetSamples (juce::dsp::AudioBlock<float> (wet));
}

/** Keeping the dry block and mixing it into the wet one. */
template <bool ours>
void drywet (benchmark::State& state)
{
    const auto n = blockSizeOf (state);
    DryWetMix mine (maximumWetLatency);
    JuceMixer theirs (maximumWetLatency);
    prepare (mine, n);
    prepare (theirs, n);

    juce::AudioBuffer<float> wetMine (numChannels, n), wetTheirs (numChannels, n);
    Comparison comparison;
    Blocks blocks (n), wetBlocks (n, otherSource());

    for (int done = 0; done < verifiedFrames; done += n)
    {
        const auto& dry = blocks.next();
        const auto& wet = wetBlocks.next();
        wetMine.makeCopyOf (wet, true);
        wetTheirs.makeCopyOf (wet, true);
        mixBlock (mine, dry, wetMine);
        mixBlock (theirs, dry, wetTheirs);
        comparison.compare (wetMine, wetTheirs, "frame " + std::to_string (done));
    }

    // Timed without copying a fresh wet block in: the mix is done in place on
    // the previous result, which stays a signal of the same size.
    if constexpr (ours)
        timeBlocks (state, n, [&] (const juce::AudioBuffer<float>& dry)
                    { mixBlock (mine, dry, wetMine); });
    else
        timeBlocks (state, n, [&] (const juce::AudioBuffer<float>& dry)
                    { mixBlock (theirs, dry, wetTheirs); });

    comparison.report (state);
}

void delayBlock (DryDelayLine& line, const juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out)
{
    for (int ch = 0; ch < in.getNumChannels(); ++ch)
        line.process (ch, in.getReadPointer (ch), out.getWritePointer (ch), in.getNumSamples());
}

void delayBlock (JuceDelay& line, const juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out)
{
    juce::dsp::AudioBlock<float> outBlock (out);
    line.process (juce::dsp::ProcessContextNonReplacing<float> (juce::dsp::AudioBlock<const float> (in), outBlock));
}

/** The dry delay at the 4x oversampler's latency, a fractional one, where
    both interpolate; at no delay the mixer comparison above covers it. */
template <bool ours>
void delay (benchmark::State& state)
{
    static const auto latency = SimpleCompressor::makeOversampler (2)->getLatencyInSamples();

    const auto n = blockSizeOf (state);
    DryDelayLine mine (maximumWetLatency);
    JuceDelay theirs (maximumWetLatency);
    mine.prepare (spec (n));
    theirs.prepare (spec (n));
    mine.setDelay (latency);
    theirs.setDelay (latency);

    juce::AudioBuffer<float> outMine (numChannels, n), outTheirs (numChannels, n);
    Comparison comparison;
    Blocks blocks (n);

    for (int done = 0; done < verifiedFrames; done += n)
    {
        const auto& in = blocks.next();
        delayBlock (mine, in, outMine);
        delayBlock (theirs, in, outTheirs);
        comparison.compare (outMine, outTheirs, "frame " + std::to_string (done));
    }

    if constexpr (ours)
        timeBlocks (state, n, [&] (const juce::AudioBuffer<float>& in)
                    { delayBlock (mine, in, outMine); });
    else
        timeBlocks (state, n, [&] (const juce::AudioBuffer<float>& in)
                    { delayBlock (theirs, in, outTheirs); });

    state.counters["delay"] = latency;
    comparison.report (state);
}

const auto registered = add ("drywet", { { "juce", drywet<false> }, { "ours", drywet<true> } })
                        && add ("delay", { { "juce", delay<false> }, { "ours", delay<true> } });
} // namespace
