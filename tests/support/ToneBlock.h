#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** The next block of a 440 Hz tone at half scale on the first two channels
    (the main bus) and silence on the others (the side chain); `sample` counts
    on from block to block, so the tone runs on without a seam. */
inline void fillToneBlock (juce::AudioBuffer<float>& block, juce::int64& sample, double sampleRate)
{
    for (int i = 0; i < block.getNumSamples(); ++i, ++sample)
    {
        const auto s = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * (double) sample / sampleRate);

        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            block.setSample (ch, i, ch < 2 ? s : 0.0f);
    }
}
