#include "LevelMeasurement.h"

#include <limits>

namespace LevelMeasurement
{
namespace
{
    constexpr float floorDb = -60.0f;
}

float magnitudeToDb (float magnitude)
{
    // An infinite peak reads as the loudest finite one: a level of +inf would
    // turn a meter smoother's next ramp into NaN. NaN passes through jmin and
    // fails the conversion's "above zero" test, so it reads as the floor, as
    // silence and negative values do.
    return juce::Decibels::gainToDecibels (juce::jmin (magnitude, std::numeric_limits<float>::max()), floorDb);
}

float bufferLevelDb (const juce::AudioBuffer<float>& buffer)
{
    return bufferLevelDb (BlockPeaks::of (buffer));
}

float bufferLevelDb (const BlockPeaks& peaks)
{
    if (peaks.numChannels == 0 || peaks.numSamples == 0)
        return floorDb;

    return magnitudeToDb (peaks.allChannels);
}

StereoLevels stereoLevelsDb (const juce::AudioBuffer<float>& buffer)
{
    return stereoLevelsDb (BlockPeaks::of (buffer));
}

StereoLevels stereoLevelsDb (const BlockPeaks& peaks)
{
    // A mono block feeds both sides; channels past the second are not looked at.
    StereoLevels levels;

    if (peaks.numSamples == 0)
        return levels;

    if (peaks.numChannels > 0)
        levels.left = magnitudeToDb (peaks.channel0);

    levels.right = peaks.numChannels == 1 ? levels.left : (peaks.numChannels > 1 ? magnitudeToDb (peaks.channel1) : floorDb);
    return levels;
}
} // namespace LevelMeasurement
