#include "EngineTestSupport.h"
#include "engine/FloatEquality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace testsupport;

namespace
{
using Update = void (BaseAudioProcessor::*) (juce::SmoothedValue<float>&, float);

/** Ticks until the smoother lands on the level (the tick that reaches it counts). */
int ticksToFall (BaseAudioProcessor& p, Update update, juce::SmoothedValue<float>& s, float level)
{
    for (int tick = 1; tick < 1000; ++tick)
    {
        (p.*update) (s, level);
        if (exactlyEqual (s.getCurrentValue(), level) && tick > 1)
            return tick - 1;
    }
    return -1;
}
} // namespace

TEST (MeterSmoothers, RiseAtOnceFallLinearly)
{
    struct Row
    {
        const char* name;
        Update update;
        MeterSlot::Slot slot;
        double sampleRate;
        int expectedTicks;
    };
    const Row rows[] = {
        { "band at 48 kHz", &BaseAudioProcessor::updateMidBandMeter, MeterSlot::midBand, 48000.0, 19 },
        { "side-chain band at 48 kHz", &BaseAudioProcessor::updateLowBandMeter, MeterSlot::sideChainLow, 48000.0, 19 },
        { "input at 48 kHz", &BaseAudioProcessor::updateInputMeter, MeterSlot::inputLeft, 48000.0, 29 },
        { "output at 48 kHz", &BaseAudioProcessor::updateOutputMeter, MeterSlot::outputRight, 48000.0, 29 },
        { "band at 44.1 kHz", &BaseAudioProcessor::updateHighBandMeter, MeterSlot::highBand, 44100.0, 18 },
        { "input at 44.1 kHz", &BaseAudioProcessor::updateInputMeter, MeterSlot::inputRight, 44100.0, 26 },
    };

    for (const auto& r : rows)
    {
        BaseAudioProcessor p;
        p.prepareToPlay (r.sampleRate, 512);
        auto& s = p.meterSmoothers[r.slot];

        (p.*r.update) (s, -20.0f);
        EXPECT_EQ (s.getCurrentValue(), -20.0f) << r.name;

        // The first -50 starts the ramp; it lands on the n-th tick after that.
        (p.*r.update) (s, -50.0f);
        EXPECT_GT (s.getCurrentValue(), -20.5f) << r.name;
        EXPECT_EQ (ticksToFall (p, r.update, s, -50.0f) + 1, r.expectedTicks) << r.name;

        // A higher level is taken at once, ending the ramp.
        (p.*r.update) (s, -10.0f);
        EXPECT_EQ (s.getCurrentValue(), -10.0f) << r.name;
        EXPECT_FALSE (s.isSmoothing()) << r.name;
    }
}

TEST (MeterSmoothers, BypassPullsToTheFloorAndClearsGainReduction)
{
    BaseAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    auto& low = p.compressors[0];
    low.gainComputer.gainReduction = -6.0f;
    p.compressors[1].gainComputer.gainReduction = -4.0f;

    p.updateLowBandMeter (p.meterSmoothers[MeterSlot::lowBand], -10.0f);
    EXPECT_EQ (p.meterSmoothers[MeterSlot::lowBand].getCurrentValue(), -10.0f);

    *low.bypassParam = true;
    p.updateLowBandMeter (p.meterSmoothers[MeterSlot::lowBand], 0.0f);
    EXPECT_EQ (p.meterSmoothers[MeterSlot::lowBand].getTargetValue(), -60.0f);
    EXPECT_EQ (low.gainComputer.gainReduction.load(), 0.0f);
    EXPECT_EQ (p.compressors[1].gainComputer.gainReduction.load(), -4.0f);

    // A band's bypass leaves the input and output meters alone ...
    p.updateInputMeter (p.meterSmoothers[MeterSlot::inputLeft], -3.0f);
    p.updateOutputMeter (p.meterSmoothers[MeterSlot::outputLeft], -3.0f);
    EXPECT_EQ (p.meterSmoothers[MeterSlot::inputLeft].getCurrentValue(), -3.0f);
    EXPECT_EQ (p.meterSmoothers[MeterSlot::outputLeft].getCurrentValue(), -3.0f);

    // ... the master bypass pulls them down, over 0.3 s worth of steps.
    *p.masterBypassParam = true;
    p.updateInputMeter (p.meterSmoothers[MeterSlot::inputLeft], -3.0f);
    EXPECT_EQ (p.meterSmoothers[MeterSlot::inputLeft].getTargetValue(), -60.0f);
    EXPECT_EQ (p.meterSmoothers[MeterSlot::inputLeft].getCurrentValue(), -3.0f);
    p.updateInputMeter (p.meterSmoothers[MeterSlot::inputLeft], -3.0f);
    EXPECT_NEAR (p.meterSmoothers[MeterSlot::inputLeft].getCurrentValue(), -3.0f - 57.0f * 512.0f / 14400.0f, 1e-3f);

    // and counts as every band bypassed.
    p.updateMidBandMeter (p.meterSmoothers[MeterSlot::midBand], -1.0f);
    EXPECT_EQ (p.compressors[1].gainComputer.gainReduction.load(), 0.0f);
}

TEST (MeterSmoothers, BeforePreparationEveryUpdateJumps)
{
    BaseAudioProcessor p;
    auto& s = p.meterSmoothers[MeterSlot::lowBand];
    p.updateLowBandMeter (s, -20.0f);
    EXPECT_EQ (s.getCurrentValue(), -20.0f);
    p.updateLowBandMeter (s, -50.0f);
    EXPECT_EQ (s.getCurrentValue(), -50.0f);

    *p.masterBypassParam = true;
    p.updateInputMeter (p.meterSmoothers[MeterSlot::inputRight], -5.0f);
    EXPECT_EQ (p.meterSmoothers[MeterSlot::inputRight].getCurrentValue(), -60.0f);
}

TEST (MeterSmoothers, NonFiniteLevelsLeaveNothingBehind)
{
    // A level of NaN counts as the floor, an infinity as the loudest finite
    // level; a smoother that somehow holds a non-finite value starts again
    // from the next level. Either way the following ticks are finite and
    // fall as usual.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (const float bad : { nan, inf, -inf })
    {
        for (const bool inSmoother : { false, true })
        {
            SCOPED_TRACE (std::to_string (bad) + (inSmoother ? " in the smoother" : " as the level"));
            BaseAudioProcessor p;
            p.prepareToPlay (48000.0, 512);
            auto& s = p.meterSmoothers[MeterSlot::midBand];
            p.updateMidBandMeter (s, -20.0f);

            if (inSmoother)
                s.setCurrentAndTargetValue (bad);
            else
                p.updateMidBandMeter (s, bad);

            for (int tick = 0; tick < 30; ++tick)
            {
                p.updateMidBandMeter (s, -40.0f);
                ASSERT_TRUE (std::isfinite (s.getCurrentValue())) << tick;
                ASSERT_TRUE (std::isfinite (s.getTargetValue())) << tick;
            }
            EXPECT_EQ (s.getCurrentValue(), -40.0f);
        }
    }
}
