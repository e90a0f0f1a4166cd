#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Peak levels of the blocks the editor takes from the level queues, in dB
    with the meters' floor of -60 dB. */
namespace LevelMeasurement
{
/** Level of a peak magnitude: 20 log10(m), at least -60; -60 for silence and
    for NaN, the level of the largest float for +inf. Always finite. */
float magnitudeToDb (float magnitude);

/** Level of one channel over the buffer's whole length; -60 for a channel the
    buffer does not have. */
float channelLevelDb (const juce::AudioBuffer<float>& buffer, int channel);

/** Level over all channels (the largest magnitude of any). */
float bufferLevelDb (const juce::AudioBuffer<float>& buffer);

struct StereoLevels
{
    float left = -60.0f;
    float right = -60.0f;
};

/** Left and right level of a master bus block: channel 0 feeds both sides of
    a mono block, further channels are ignored. */
StereoLevels stereoLevelsDb (const juce::AudioBuffer<float>& buffer);
} // namespace LevelMeasurement
