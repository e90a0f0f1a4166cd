#include "engine/GainComputer.h"
#include "engine/FloatEquality.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
void setUp (GainComputer& gc, float ratio, float thresholdDb = 0.0f)
{
    gc.prepare (48000.0);
    gc.setRatio (ratio);
    gc.setKnee (18.0f);
    gc.setThreshold (thresholdDb);
}

float toDb (float gain) { return 20.0f * std::log10 (gain); }
} // namespace

TEST (GainComputer, StaticCurveWithTheEighteenDbKnee)
{
    struct Row
    {
        float ratio, overThreshold, expectedDb;
    };
    const Row rows[] = {
        { 4.0f, 0.0f, -1.6875f },
        { 4.0f, 9.0f, -6.75f },
        { 4.0f, 20.0f, -15.0f },
        { 2.0f, 0.0f, -1.125f },
        { 2.0f, 9.0f, -4.5f },
        { 2.0f, 20.0f, -10.0f },
        { 6.0f, 0.0f, -1.875f },
        { 6.0f, 9.0f, -7.5f },
        { 6.0f, 20.0f, -16.6667f },
        { 4.0f, -9.0f, 0.0f },
        { 4.0f, -30.0f, 0.0f },
    };

    for (const auto& r : rows)
    {
        GainComputer gc;
        setUp (gc, r.ratio);
        EXPECT_NEAR (gc.staticGainChange (r.overThreshold), r.expectedDb, 1e-4f) << "ratio " << r.ratio << ", " << r.overThreshold << " dB over";
    }

    // The three pieces join without a step at both ends of the knee.
    GainComputer gc;
    setUp (gc, 4.0f);
    EXPECT_NEAR (gc.staticGainChange (9.0f), gc.staticGainChange (9.0001f), 1e-3f);
    EXPECT_NEAR (gc.staticGainChange (-9.0f), gc.staticGainChange (-8.9999f), 1e-6f);
}

TEST (GainComputer, CoefficientsAt48k)
{
    GainComputer gc;
    gc.prepare (48000.0);
    gc.setAttackTime (10.0f);
    gc.setReleaseTime (150.0f);
    EXPECT_NEAR (gc.getAttackCoefficient(), 0.0020812f, 1e-7f);
    EXPECT_NEAR (gc.getReleaseCoefficient(), 0.00013888f, 1e-8f);

    gc.setReleaseTime (1000.0f);
    // 1 - expf(x) for tiny x is limited by float's resolution near 1 (6e-8).
    EXPECT_NEAR (gc.getReleaseCoefficient(), 0.000020833f, 6e-8f);
    EXPECT_FLOAT_EQ (gc.getReleaseTime(), 1.0f);

    // A time of 0 follows the curve at once; the rate factor shortens the step.
    gc.setAttackTime (0.0f);
    EXPECT_EQ (gc.getAttackCoefficient(), 1.0f);
    gc.setRateFactor (4.0f);
    gc.setReleaseTime (1000.0f);
    EXPECT_NEAR (gc.getReleaseCoefficient(), 1.0f - std::exp (-1.0f / (48000.0f * 4.0f)), 1e-10f);

    // The initial times and ratio before the first settings update.
    GainComputer fresh;
    EXPECT_FLOAT_EQ (fresh.getAttackTime(), 0.01f);
    EXPECT_FLOAT_EQ (fresh.getReleaseTime(), 0.15f);
    EXPECT_FLOAT_EQ (fresh.getRatio(), 5.0f);
    EXPECT_FLOAT_EQ (fresh.getSlope(), -0.8f);
}

TEST (GainComputer, SteadyInputSettlesOnTheStaticCurve)
{
    struct Case
    {
        float levelOverThreshold, expectedDb;
    };
    for (auto c : { Case { 0.0f, -1.6875f }, Case { 9.0f, -6.75f } })
    {
        GainComputer gc;
        setUp (gc, 4.0f, -20.0f);
        gc.setAttackTime (1.0f);
        gc.setReleaseTime (80.0f);

        const auto level = std::pow (10.0f, (-20.0f + c.levelOverThreshold) / 20.0f);
        std::vector<float> in (48000, level), gains (48000);
        gc.computeGains (in.data(), gains.data(), (int) in.size());

        EXPECT_NEAR (toDb (gains.back()), c.expectedDb, 1e-3f);
        EXPECT_NEAR (gc.gainReduction.load(), c.expectedDb, 1e-3f);
    }
}

TEST (GainComputer, SilenceReleasesAndGainReductionTracksTheDeepestState)
{
    GainComputer gc;
    setUp (gc, 4.0f, -20.0f);
    gc.setAttackTime (1.0f);
    gc.setReleaseTime (80.0f);

    std::vector<float> loud (4800, 1.0f), gains (4800);
    gc.computeGains (loud.data(), gains.data(), 4800);
    const auto deep = gc.getState();
    EXPECT_LT (deep, -10.0f);
    EXPECT_FLOAT_EQ (gc.gainReduction.load(), deep);

    // Silence: the target is 0 dB, the state releases toward it; the needle
    // shows the first silent sample's state, already released by one step.
    std::vector<float> silence (4800, 0.0f);
    gc.computeGains (silence.data(), gains.data(), 4800);
    const auto firstStep = deep + (0.0f - deep) * gc.getReleaseCoefficient();
    EXPECT_FLOAT_EQ (gc.gainReduction.load(), firstStep);
    EXPECT_GT (gc.getState(), firstStep);
    EXPECT_NEAR (gains.back(), std::pow (10.0f, 0.05f * gc.getState()), 1e-6f);
    for (auto g : gains)
        ASSERT_TRUE (std::isfinite (g));

    // An empty run resets the reduction and changes nothing else.
    const auto state = gc.getState();
    gc.computeGains (silence.data(), gains.data(), 0);
    EXPECT_EQ (gc.gainReduction.load(), 0.0f);
    EXPECT_EQ (gc.getState(), state);
}

TEST (GainComputer, AllZeroInputGivesUnityGain)
{
    GainComputer gc;
    setUp (gc, 4.0f, -60.0f);
    std::vector<float> in (512, 0.0f), gains (512, -1.0f);
    gc.computeGains (in.data(), gains.data(), 512);
    for (auto g : gains)
        ASSERT_EQ (g, 1.0f);
    EXPECT_EQ (gc.gainReduction.load(), 0.0f);
}

TEST (GainComputer, AReaderOnAnotherThreadNeverSeesTheReductionPassThroughZero)
{
    // The editor's timer reads the reduction while the audio thread computes the
    // next run; with a steady loud input every value it can see is the deep one.
    GainComputer gc;
    setUp (gc, 4.0f, -30.0f);
    std::vector<float> loud (512, 0.9f), gains (512);
    gc.computeGains (loud.data(), gains.data(), 512);
    ASSERT_LT (gc.gainReduction.load(), -5.0f);

    std::atomic<bool> done { false };
    std::thread audio ([&]
                       {
                           std::vector<float> out (512);
                           for (int run = 0; run < 4000; ++run)
                               gc.computeGains (loud.data(), out.data(), 512);
                           done = true; });

    long reads = 0, zeros = 0;
    while (! done.load())
    {
        ++reads;
        if (exactlyEqual (gc.gainReduction.load(), 0.0f))
            ++zeros;
    }
    audio.join();

    EXPECT_EQ (zeros, 0) << "of " << reads << " reads";
}
