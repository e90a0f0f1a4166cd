#pragma once

#include "engine/BlockPeaks.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Peak levels of the blocks the editor takes from the level queues, in dB
    with the meters' floor of -60 dB. */
namespace LevelMeasurement
{
/** Level of a peak magnitude: 20 log10(m), at least -60; -60 for silence and
    for NaN, the level of the largest float for +inf. Always finite. */
float magnitudeToDb (float magnitude);

/** Level over all channels (the largest magnitude of any), over the buffer's
    whole length; -60 for a buffer without channels or samples. */
float bufferLevelDb (const juce::AudioBuffer<float>& buffer);

/** The same level from the block's peaks, as a level queue hands them over. */
float bufferLevelDb (const BlockPeaks& peaks);

struct StereoLevels
{
    float left = -60.0f;
    float right = -60.0f;
};

/** Left and right level of a master bus block: channel 0 feeds both sides of
    a mono block, further channels are ignored. */
StereoLevels stereoLevelsDb (const juce::AudioBuffer<float>& buffer);

/** The same levels from the block's peaks. */
StereoLevels stereoLevelsDb (const BlockPeaks& peaks);
} // namespace LevelMeasurement
