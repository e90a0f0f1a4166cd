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

float channelLevelDb (const juce::AudioBuffer<float>& buffer, int channel)
{
    if (channel < 0 || channel >= buffer.getNumChannels() || buffer.getNumSamples() == 0)
        return floorDb;

    return magnitudeToDb (buffer.getMagnitude (channel, 0, buffer.getNumSamples()));
}

float bufferLevelDb (const juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0)
        return floorDb;

    return magnitudeToDb (buffer.getMagnitude (0, buffer.getNumSamples()));
}

StereoLevels stereoLevelsDb (const juce::AudioBuffer<float>& buffer)
{
    StereoLevels levels;
    levels.left = channelLevelDb (buffer, 0);
    levels.right = buffer.getNumChannels() == 1 ? levels.left : channelLevelDb (buffer, 1);
    return levels;
}
} // namespace LevelMeasurement
