/*
 * Pins down the attack and release times that AutoTimeAnalyser derives from a detector signal,
 * through its public results. The cases cover a steady signal, a rectified sine, silence after a
 * steady signal, silence from chosen starting values, an empty run, and the rate factor. Each test
 * prepares at 48 kHz and then feeds whole blocks to analyse.
 */
#include "engine/AutoTimeAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (AutoTimeAnalyser, SteadySignalConvergesToTheLongTimes)
{
    AutoTimeAnalyser a;
    a.prepare (48000.0);
    // At 48 kHz this is a 9600-sample time constant, or 0.2 s.
    EXPECT_NEAR (a.getCoefficient(), std::exp (-1.0 / 9600.0), 1e-15);

    // A constant detector: peak and mean square agree, k = 1.
    std::vector<float> steady (512, 0.5f);
    // 300 blocks of 512 samples are 153600 samples, sixteen time constants, enough for the results
    // to settle.
    for (int i = 0; i < 300; ++i)
        a.analyse (steady.data(), 512);

    // A settled constant detector gives an attack of 0.1 s and a release of 1.9 s.
    EXPECT_NEAR (a.autoAttack, 0.1, 1e-6);
    EXPECT_NEAR (a.autoRelease, 1.9, 1e-6);
}

TEST (AutoTimeAnalyser, SineHasAboutHalfTheTimes)
{
    AutoTimeAnalyser a;
    a.prepare (48000.0);
    std::vector<float> sine (48000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::abs (std::sin (2.0f * 3.14159265f * 1000.0f * (float) i / 48000.0f));

    for (int i = 0; i < 100; ++i)
        a.analyse (sine.data(), (int) sine.size());

    EXPECT_NEAR (a.autoAttack, 0.05, 0.003);
    EXPECT_NEAR (a.autoRelease, 0.95, 0.06);
}

TEST (AutoTimeAnalyser, SilenceAfterSignalHoldsTheResults)
{
    AutoTimeAnalyser a;
    a.prepare (48000.0);
    std::vector<float> steady (512, 0.5f), silence (512, 0.0f);
    for (int i = 0; i < 300; ++i)
        a.analyse (steady.data(), 512);

    const auto attack = a.autoAttack, release = a.autoRelease;
    // 50 silent blocks, 25600 samples, well over two time constants.
    for (int i = 0; i < 50; ++i)
        a.analyse (silence.data(), 512);

    // Both followers decay by the same factor, so the crest factor holds.
    EXPECT_NEAR (a.autoAttack, attack, 1e-6);
    EXPECT_NEAR (a.autoRelease, release, 1e-6);
}

TEST (AutoTimeAnalyser, FreshAnalyserOnSilenceShrinksByTheSmoothingFactor)
{
    AutoTimeAnalyser a;
    a.prepare (48000.0);
    a.autoAttack = 0.2;
    a.autoRelease = 1.0;

    std::vector<float> silence (512, 0.0f);
    a.analyse (silence.data(), 512);
    // One silent block multiplies each result by 0.9: 0.2 × 0.9 = 0.18 and 1.0 × 0.9 = 0.9.
    EXPECT_DOUBLE_EQ (a.autoAttack, 0.18);
    EXPECT_DOUBLE_EQ (a.autoRelease, 0.9);
    EXPECT_EQ (a.getPeak(), 0.0);
    EXPECT_EQ (a.getMeanSquare(), 0.0);

    // An empty run is skipped rather than dividing by zero.
    a.analyse (silence.data(), 0);
    EXPECT_DOUBLE_EQ (a.autoAttack, 0.18);
}

TEST (AutoTimeAnalyser, RateFactorDividesTheBlockAverage)
{
    AutoTimeAnalyser plain, fourTimes;
    plain.prepare (48000.0);
    fourTimes.prepare (48000.0);
    fourTimes.setRateFactor (4.0f);

    std::vector<float> steady (512, 0.5f);
    // A single block starting from zero moves each result a tenth of the way to its block value,
    // which gives 0.1 × 0.1 and 0.1 × 0.025.
    plain.analyse (steady.data(), 512);
    fourTimes.analyse (steady.data(), 512);

    // Per-sample attack 0.1 s: block average 0.1 s, or 0.025 s at rate factor 4.
    EXPECT_NEAR (plain.autoAttack, 0.1 * 0.1, 1e-12);
    EXPECT_NEAR (fourTimes.autoAttack, 0.1 * 0.025, 1e-12);
}
