#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Pink noise (Paul Kellet's economy filter), each channel drawn in turn from
    one seeded generator, normalised to a -6 dBFS peak: broadband programme
    material that makes every band compress. */
inline juce::AudioBuffer<float> makePinkNoise (int numChannels, int numSamples, juce::int64 seed)
{
    juce::AudioBuffer<float> noise (numChannels, numSamples);
    juce::Random rng (seed);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float b0 = 0, b1 = 0, b2 = 0;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto white = rng.nextFloat() * 2.0f - 1.0f;
            b0 = 0.99765f * b0 + white * 0.0990460f;
            b1 = 0.96300f * b1 + white * 0.2965164f;
            b2 = 0.57000f * b2 + white * 1.0526913f;
            noise.setSample (ch, i, b0 + b1 + b2 + white * 0.1848f);
        }
    }

    noise.applyGain (0.5f / noise.getMagnitude (0, numSamples));
    return noise;
}
