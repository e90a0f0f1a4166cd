#include "DryWetMix.h"

DryWetMix::DryWetMix (int maximumWetLatencyInSamplesIn)
    : dryDelayLine (maximumWetLatencyInSamplesIn)
    , maximumWetLatencyInSamples (maximumWetLatencyInSamplesIn)
{
    dryDelayLine.setDelay (0);
    update();
    reset();
}

void DryWetMix::setWetMixProportion (float newWetMixProportion)
{
    jassert (juce::isPositiveAndNotGreaterThan (newWetMixProportion, 1.0));
    mix = juce::jlimit (0.0f, 1.0f, newWetMixProportion);
    update();
}

void DryWetMix::setWetLatency (float wetLatencySamples)
{
    dryDelayLine.setDelay (wetLatencySamples);
}

void DryWetMix::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.sampleRate > 0);
    jassert (spec.numChannels > 0);

    sampleRate = spec.sampleRate;
    dryDelayLine.prepare (spec);
    bufferDry.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize, false, false, true);

    update();
    reset();
}

void DryWetMix::reset()
{
    dryVolume.reset (sampleRate, 0.05);
    wetVolume.reset (sampleRate, 0.05);

    dryDelayLine.reset();

    fifo = juce::SingleThreadedAbstractFifo (juce::nextPowerOfTwo (bufferDry.getNumSamples()));
    bufferDry.setSize (bufferDry.getNumChannels(), fifo.getSize(), false, false, true);
}

void DryWetMix::pushDrySamples (const juce::dsp::AudioBlock<const float> drySamples)
{
    jassert (drySamples.getNumChannels() <= (size_t) bufferDry.getNumChannels());
    jassert (drySamples.getNumSamples() <= (size_t) fifo.getRemainingSpace());

    auto offset = 0;

    for (const auto& range : fifo.write ((int) drySamples.getNumSamples()))
    {
        if (range.getLength() == 0)
            continue;

        for (size_t ch = 0; ch < drySamples.getNumChannels(); ++ch)
        {
            const auto* in = drySamples.getChannelPointer (ch) + offset;
            auto* out = bufferDry.getWritePointer ((int) ch, range.getStart());

            if (maximumWetLatencyInSamples == 0)
                juce::FloatVectorOperations::copy (out, in, range.getLength());
            else
                dryDelayLine.process ((int) ch, in, out, range.getLength());
        }

        offset += range.getLength();
    }
}

void DryWetMix::mixWetSamples (juce::dsp::AudioBlock<float> inOutBlock)
{
    inOutBlock.multiplyBy (wetVolume);

    jassert (inOutBlock.getNumSamples() <= (size_t) fifo.getNumReadable());

    auto offset = 0;

    for (const auto& range : fifo.read ((int) inOutBlock.getNumSamples()))
    {
        if (range.getLength() == 0)
            continue;

        auto block = juce::dsp::AudioBlock<float> (bufferDry)
                         .getSubsetChannelBlock (0, inOutBlock.getNumChannels())
                         .getSubBlock ((size_t) range.getStart(), (size_t) range.getLength());
        block.multiplyBy (dryVolume);
        inOutBlock.getSubBlock ((size_t) offset).add (block);

        offset += range.getLength();
    }
}

void DryWetMix::update()
{
    // The linear rule.
    dryVolume.setTargetValue (1.0f - mix);
    wetVolume.setTargetValue (mix);
}
