#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The peak magnitudes of one block as the editor's meters read them:
    juce::AudioBuffer::getMagnitude of channel 0, of channel 1 and of all
    channels together, with the block's shape.

    The level queues' writer takes them right after copying the block, while
    it is still in the audio thread's cache; the editor then reads these few
    numbers instead of the block itself, which it would otherwise fetch from
    another core's cache at every tick (eight blocks of up to 4 KB each). */
struct BlockPeaks
{
    int numChannels = 0;
    int numSamples = 0;
    float channel0 = 0.0f; // 0 for a channel the block does not have
    float channel1 = 0.0f;
    float allChannels = 0.0f;

    /** Audio thread safe: no allocation, no lock. */
    static BlockPeaks of (const juce::AudioBuffer<float>& block) noexcept
    {
        BlockPeaks peaks;
        peaks.numChannels = block.getNumChannels();
        peaks.numSamples = block.getNumSamples();

        if (peaks.numSamples == 0)
            return peaks;

        // Folded from 0 in channel order with jmax, as getMagnitude over all
        // channels folds them, so that even a NaN ends up where it would there.
        for (int ch = 0; ch < peaks.numChannels; ++ch)
        {
            const auto magnitude = block.getMagnitude (ch, 0, peaks.numSamples);

            if (ch == 0)
                peaks.channel0 = magnitude;
            else if (ch == 1)
                peaks.channel1 = magnitude;

            peaks.allChannels = juce::jmax (peaks.allChannels, magnitude);
        }

        return peaks;
    }
};
