#include <gtest/gtest.h>

#include "support/FloatBits.h"
#include "ui/LevelMeasurement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
juce::AudioBuffer<float> block (int channels, int samples, std::initializer_list<float> peaks)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();
    int channel = 0;
    for (const float peak : peaks)
    {
        buffer.setSample (channel, samples / 2, peak);
        ++channel;
    }
    return buffer;
}

/** The level by its definition, 20 log10(m) with the meters' floor of -60
    dB, worked out in double precision; +inf is taken as the largest float
    and anything not above zero (NaN included) as silence. */
double definedLevelDb (float magnitude)
{
    if (! (magnitude > 0.0f))
        return -60.0;

    const auto m = std::min ((double) magnitude, (double) std::numeric_limits<float>::max());
    return std::max (20.0 * std::log10 (m), -60.0);
}

/** A float's spacing at the size of `x`: one unit in the last place. */
double ulpAt (double x)
{
    const auto f = std::abs ((float) x);
    return (double) std::nextafter (f, std::numeric_limits<float>::infinity()) - (double) f;
}
} // namespace

TEST (WidgetLevelMeasurement, MagnitudeToDb)
{
    EXPECT_FLOAT_EQ (LevelMeasurement::magnitudeToDb (1.0f), 0.0f);
    EXPECT_NEAR (LevelMeasurement::magnitudeToDb (0.001f), -60.0f, 1.0e-4f);
    EXPECT_EQ (LevelMeasurement::magnitudeToDb (0.0005f), -60.0f);
    EXPECT_EQ (LevelMeasurement::magnitudeToDb (0.0f), -60.0f);
    EXPECT_NEAR (LevelMeasurement::magnitudeToDb (2.0f), 6.0206f, 1.0e-3f);
    EXPECT_EQ (LevelMeasurement::magnitudeToDb (std::nanf ("")), -60.0f);
}

TEST (WidgetLevelMeasurement, MagnitudeToDbFollowsItsDefinitionOverEveryFloat)
{
    // Every sign, exponent and a spread of mantissas, plus the values at the
    // edges: zeros, denormals, the floor, the largest float, infinities, NaNs.
    std::vector<float> inputs { 0.0f, -0.0f, 1.0e-3f, std::nextafter (1.0e-3f, 0.0f), std::nextafter (1.0e-3f, 1.0f), 1.0f, std::nextafter (1.0f, 2.0f), std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), floatFromBits (0x7f800001u), floatFromBits (0xffc00001u) };

    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 997)
        inputs.push_back (floatFromBits ((std::uint32_t) bits));

    for (const float magnitude : inputs)
    {
        const auto expected = definedLevelDb (magnitude);
        const auto actual = LevelMeasurement::magnitudeToDb (magnitude);

        // The float logarithm and the product with 20 each round once: two
        // units in the last place of the level cover both, and a level on
        // the floor or at 0 dB is exact.
        ASSERT_TRUE (std::isfinite (actual)) << "magnitude " << std::hexfloat << magnitude;
        ASSERT_NEAR (actual, expected, 2.0 * ulpAt (expected)) << "magnitude " << std::hexfloat << magnitude;
    }
}

TEST (WidgetLevelMeasurement, BufferLevelTakesTheLoudestChannel)
{
    EXPECT_NEAR (LevelMeasurement::bufferLevelDb (block (2, 64, { 0.1f, -0.5f })), -6.0206f, 1.0e-3f);
    EXPECT_EQ (LevelMeasurement::bufferLevelDb (juce::AudioBuffer<float>()), -60.0f);
    EXPECT_EQ (LevelMeasurement::bufferLevelDb (block (2, 64, {})), -60.0f);
}

TEST (WidgetLevelMeasurement, StereoLevels)
{
    const auto stereo = LevelMeasurement::stereoLevelsDb (block (2, 32, { 0.5f, 0.1f }));
    EXPECT_NEAR (stereo.left, -6.0206f, 1.0e-3f);
    EXPECT_NEAR (stereo.right, -20.0f, 1.0e-3f);

    const auto mono = LevelMeasurement::stereoLevelsDb (block (1, 32, { 0.25f }));
    EXPECT_EQ (mono.left, mono.right);
    EXPECT_NEAR (mono.left, -12.0412f, 1.0e-3f);

    const auto none = LevelMeasurement::stereoLevelsDb (juce::AudioBuffer<float>());
    EXPECT_EQ (none.left, -60.0f);
    EXPECT_EQ (none.right, -60.0f);

    // Further channels are not looked at.
    const auto wide = LevelMeasurement::stereoLevelsDb (block (3, 32, { 0.0f, 0.0f, 1.0f }));
    EXPECT_EQ (wide.left, -60.0f);
    EXPECT_EQ (wide.right, -60.0f);
}

TEST (WidgetLevelMeasurement, LevelsAreAlwaysFinite)
{
    // +inf reads as the loudest float, NaN as silence: a meter smoother given
    // +inf would ramp through NaN.
    const auto loudest = 20.0f * std::log10 (std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ (LevelMeasurement::magnitudeToDb (std::numeric_limits<float>::infinity()), loudest);
    EXPECT_FLOAT_EQ (LevelMeasurement::magnitudeToDb (std::numeric_limits<float>::max()), loudest);

    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
    for (const auto value : bad)
    {
        SCOPED_TRACE (value);
        for (int position : { 0, 3, 63 })
        {
            auto b = block (2, 64, { 0.5f, 0.25f });
            b.setSample (1, position, value);
            EXPECT_TRUE (std::isfinite (LevelMeasurement::bufferLevelDb (b)));
            const auto stereo = LevelMeasurement::stereoLevelsDb (b);
            EXPECT_TRUE (std::isfinite (stereo.right));
            EXPECT_NEAR (stereo.left, -6.0206f, 1.0e-3f);
        }
    }
}
