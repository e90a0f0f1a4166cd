#pragma once

#include "support/PinkNoise.h"

#include <juce_dsp/juce_dsp.h>

/** The signal every kernel comparison runs on, and its blocks. */
namespace KernelBench
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

/** 8192 frames: 64 kB of input stays in the cache, as a host's block would. */
constexpr int sourceFrames = 8192;

/** The outputs compared before timing: four passes over the source. */
constexpr int verifiedFrames = 4 * sourceFrames;

/** The input: stereo pink noise at a -6 dBFS peak. Not const only because
    Blocks refers to it through a buffer; nothing writes to it. */
inline juce::AudioBuffer<float>& source()
{
    static auto noise = makePinkNoise (numChannels, sourceFrames, 1);
    return noise;
}

/** A second, independent signal, for the wet side of the mixer. */
inline juce::AudioBuffer<float>& otherSource()
{
    static auto noise = makePinkNoise (numChannels, sourceFrames, 2);
    return noise;
}

inline juce::dsp::ProcessSpec spec (int blockSize)
{
    return { sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels };
}

/** Hands out consecutive blocks of a source, starting over at its end, as
    buffers that refer to the source's samples (nothing is copied). */
class Blocks
{
public:
    explicit Blocks (int blockSizeIn, juce::AudioBuffer<float>& fromIn = source())
        : blockSize (blockSizeIn)
        , from (fromIn)
    {
    }

    const juce::AudioBuffer<float>& next() noexcept
    {
        if (position + blockSize > from.getNumSamples())
            position = 0;

        block.setDataToReferTo (from.getArrayOfWritePointers(), from.getNumChannels(), position, blockSize);
        position += blockSize;
        return block;
    }

private:
    int blockSize, position = 0;
    juce::AudioBuffer<float>& from;
    juce::AudioBuffer<float> block;
};
} // namespace KernelBench
