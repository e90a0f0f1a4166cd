/*
 * Delays the dry signal by the wet path's latency and mixes it back into the wet block with ramped
 * gains. pushDrySamples runs the dry block through DryDelayLine into bufferDry, at positions the
 * FIFO hands out. mixWetSamples then reads the same number of samples back and adds them, scaled,
 * to the wet block. So each block's dry samples must be pushed before its wet samples are mixed.
 * update turns the mix into the two gain targets.
 */
#include "DryWetMix.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

DryWetMix::DryWetMix (int maximumWetLatencyInSamplesIn)
    : dryDelayLine (maximumWetLatencyInSamplesIn)
    , maximumWetLatencyInSamples (maximumWetLatencyInSamplesIn)
{
    // With a delay of 0, the dry path passes samples unchanged until setWetLatency is called.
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
    // Reset makes each gain jump to its target, so no ramp follows a reset. Ramps of 50 ms start
    // only from later target changes.
    dryVolume.reset (sampleRate, 0.05);
    wetVolume.reset (sampleRate, 0.05);

    dryDelayLine.reset();

    // The FIFO is rounded up to a power of two, and the buffer is resized to match so the FIFO's
    // ranges index it directly. For example, a block size of 480 gives 512. A later reset keeps
    // 512, since nextPowerOfTwo (512) is 512. The new FIFO also starts empty.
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

            // With no latency allowed, the delay line is skipped and samples are copied straight
            // across.
            if (maximumWetLatencyInSamples == 0)
                juce::FloatVectorOperations::copy (out, in, range.getLength());
            else
                dryDelayLine.process ((int) ch, in, out, range.getLength());
        }

        // When the write wraps around, a second range follows. Advancing the offset makes that
        // range take the input samples after the first range's.
        offset += range.getLength();
    }
}

namespace
{
/** wet[i] = wet[i] * wetGain + dry[i] * dryGain: the framework's three passes
    (scale the wet, scale the dry, add) in one, each sample's operations in
    their order, so the result is the same to the bit. */
void mixSteady (float* wet, const float* dry, float wetGain, float dryGain, int n) noexcept
{
    int i = 0;

#if defined(__SSE2__)
    const auto w = _mm_set1_ps (wetGain);
    const auto d = _mm_set1_ps (dryGain);
    // The vector loop does the same multiply, multiply and add per sample as the scalar tail, so
    // leftover samples give identical results.
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (wet + i, _mm_add_ps (_mm_mul_ps (_mm_loadu_ps (wet + i), w), _mm_mul_ps (_mm_loadu_ps (dry + i), d)));
#endif

    for (; i < n; ++i)
    {
        const auto scaledWet = wet[i] * wetGain;
        const auto scaledDry = dry[i] * dryGain;
        wet[i] = scaledWet + scaledDry;
    }
}
} // namespace

void DryWetMix::mixWetSamples (juce::dsp::AudioBlock<float> inOutBlock)
{
    // Gains that are not ramping are constants, so the one-pass mix applies.
    if (! wetVolume.isSmoothing() && ! dryVolume.isSmoothing())
    {
        // Both gains stand still, as they nearly always do.
        const auto wetGain = wetVolume.getTargetValue();
        const auto dryGain = dryVolume.getTargetValue();
        auto offset = 0;

        for (const auto& range : fifo.read ((int) inOutBlock.getNumSamples()))
        {
            if (range.getLength() == 0)
                continue;

            for (size_t ch = 0; ch < inOutBlock.getNumChannels(); ++ch)
                mixSteady (inOutBlock.getChannelPointer (ch) + offset, bufferDry.getReadPointer ((int) ch, range.getStart()), wetGain, dryGain, range.getLength());

            offset += range.getLength();
        }

        // Wet samples without dry ones (never, while every block's dry
        // samples are pushed first) are scaled all the same.
        if ((size_t) offset < inOutBlock.getNumSamples())
            inOutBlock.getSubBlock ((size_t) offset).multiplyBy (wetGain);

        return;
    }

    // Multiplying by a SmoothedValue advances the ramp one step per sample. The dry ramp advances
    // the same way, range by range, below.
    inOutBlock.multiplyBy (wetVolume);

    jassert (inOutBlock.getNumSamples() <= (size_t) fifo.getNumReadable());

    auto offset = 0;

    for (const auto& range : fifo.read ((int) inOutBlock.getNumSamples()))
    {
        if (range.getLength() == 0)
            continue;

        // Only as many dry channels as the wet block has are mixed.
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
    // For example, a mix of 0.3 gives a dry gain of 0.7 and a wet gain of 0.3.
    wetVolume.setTargetValue (mix);
}
