/*
 * Tests one compressor band on its own. BandFixture takes compressors[0] of a constructed
 * BaseAudioProcessor, so the band reads the processor's real parameters, prepares only that band
 * and calls its process directly, skipping the processor's band split. After writing parameters
 * the tests call updateCompressorSettings before processing or reading the gain computer. Results
 * are checked against fixed reference numbers, or sample for sample against a band of a second
 * processor.
 */
#include "EngineTestSupport.h"
#include "engine/AutoTimeEntry.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
/** One band of a real processor, so the compressor reads real parameters. */
struct BandFixture : ::testing::Test
{
    BaseAudioProcessor processor;
    // Declared after processor, so the processor exists when this reference binds to its first
    // band.
    SimpleCompressor& c = processor.compressors[0];

    // Only the band is prepared, with sample rate, maximum block size and channel count; the
    // processor itself is never prepared.
    void SetUp() override { c.prepare ({ 48000.0, 512, 2 }); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        // The block wraps the buffer's own memory, so the processed samples replace the input.
        juce::dsp::AudioBlock<float> block (buffer);
        c.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
};
} // namespace

TEST_F (BandFixture, SaturationReferenceValues)
{
    struct Row
    {
        float drive, input, expected;
    };
    // The 6 dB row's factor 1.99526 is 6 dB as a linear gain; the last row checks that a negative
    // input gives the negated output.
    const Row rows[] = {
        { 0.0f, 1.0e-6f, 1.0e-6f * 1.031595f }, // small-signal gain 1.0316
        { 0.0f, 1.0e8f, 32.65f },               // bound (1 + k) / k
        { 6.0f, 1.0e-6f, 1.0e-6f * 1.243793f * 1.99526f * 0.442588f },
        { 12.0f, 1.0f, 0.3905f }, // full scale at 12 dB drive
        { 12.0f, 1.0e-6f, 1.0e-6f * 1.1717f },
        { 12.0f, 1.0e8f, 0.5857f },
        { 12.0f, -1.0f, -0.3905f }, // odd curve
    };

    for (const auto& r : rows)
    {
        // Setting current and target together fixes the drive with no ramp; the tolerance is 2e-4
        // of the expected value.
        c.driveSmoother.setCurrentAndTargetValue (r.drive);
        EXPECT_NEAR (c.saturate (r.input), r.expected, std::abs (r.expected) * 2e-4f) << "drive " << r.drive << ", input " << r.input;
    }
}

TEST_F (BandFixture, DriveRampTakesTwentyMillisecondsOfSaturatedSamples)
{
    *c.shouldOverdriveParam = true;
    *c.driveParam = 12.0f;
    c.driveSmoother.setCurrentAndTargetValue (0.0f);
    c.updateCompressorSettings (nullptr);
    // Cleared so that the band processes rather than passing the block through.
    c.isBypassed = false;

    // 960 saturated samples at 48 kHz, counted over both channels: 480 frames.
    juce::AudioBuffer<float> buffer (2, 240);
    buffer.clear();
    // The first 240 frames count 480 samples, half the ramp: 6 dB. The second block completes the
    // 960 samples and the ramp stops at 12 dB.
    process (buffer);
    EXPECT_TRUE (c.driveSmoother.isSmoothing());
    EXPECT_NEAR (c.driveSmoother.getCurrentValue(), 6.0f, 1e-3f);
    process (buffer);
    EXPECT_FALSE (c.driveSmoother.isSmoothing());
    EXPECT_FLOAT_EQ (c.driveSmoother.getCurrentValue(), 12.0f);

    // With Should Overdrive off the ramp does not advance.
    *c.shouldOverdriveParam = false;
    *c.driveParam = 0.0f;
    c.updateCompressorSettings (nullptr);
    // The target is now 0 dB, yet the value stays at 12.
    process (buffer);
    EXPECT_FLOAT_EQ (c.driveSmoother.getCurrentValue(), 12.0f);
}

TEST_F (BandFixture, SteadyDriveProcessesExactlyLikePerSampleSaturation)
{
    // A block at a steady drive computes its curve once; the samples must be
    // exactly those of the per-sample stage.
    *c.shouldOverdriveParam = true;
    *c.driveParam = 7.3f;
    c.updateCompressorSettings (nullptr);
    // Current and target both at 7.3 dB, so the block runs at a steady drive.
    c.driveSmoother.setCurrentAndTargetValue (7.3f);

    const auto seed = testSeed();
    SCOPED_TRACE (seed);
    juce::Random rng (seed);
    juce::AudioBuffer<float> buffer (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, (rng.nextFloat() * 2.0f - 1.0f) * 0.05f); // far below the 0 dB threshold
    juce::AudioBuffer<float> input (buffer);
    process (buffer);

    // A band of a separate, never prepared processor, used only for its per-sample saturate at the
    // same drive; ASSERT_EQ demands bit-identical samples.
    BaseAudioProcessor reference;
    auto& r = reference.compressors[0];
    r.driveSmoother.setCurrentAndTargetValue (7.3f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), r.saturate (input.getSample (ch, i))) << ch << ", " << i;
}

TEST_F (BandFixture, AutoMakeupReferenceResults)
{
    // Tolerance: half a unit in the last digit of the reference.
    struct Row
    {
        float threshold, ratio, attackMs, releaseMs, mix, expected, tolerance;
    };
    const Row rows[] = {
        { -30.0f, 4.0f, 5.0f, 150.0f, 1.0f, 4.8667f, 5e-5f },
        { -60.0f, 6.0f, 1.0f, 80.0f, 1.0f, 14.194f, 5e-4f },
        { -2.0f, 4.0f, 5.0f, 150.0f, 1.0f, 0.5177f, 5e-5f },
        { -20.0f, 2.0f, 25.0f, 1000.0f, 0.5f, 0.5073f, 5e-5f },
        { -30.0f, 4.0f, 25.0f, 80.0f, 1.0f, 1.8908f, 5e-5f },
        { -30.0f, 4.0f, 25.0f, 1000.0f, 1.0f, 2.1675f, 5e-5f },
        { 0.0f, 4.0f, 5.0f, 150.0f, 1.0f, 0.0f, 0.0f },
        { -1.0f, 6.0f, 5.0f, 150.0f, 1.0f, 0.0f, 0.0f },
        { -30.0f, 4.0f, 5.0f, 150.0f, 0.0f, 0.0f, 0.0f },
    };

    for (const auto& r : rows)
    {
        // The gain computer is set directly, and computeAutoMakeup reads it with the Mix
        // parameter. Threshold 0, -1 dB at ratio 6, and Mix 0 must each give exactly zero, while
        // -2 dB at ratio 4 already gives 0.5177.
        c.gainComputer.setThreshold (r.threshold);
        c.gainComputer.setRatio (r.ratio);
        c.gainComputer.setAttackTime (r.attackMs);
        c.gainComputer.setReleaseTime (r.releaseMs);
        *c.mixParam = r.mix;
        EXPECT_NEAR (c.computeAutoMakeup(), r.expected, r.tolerance) << r.threshold << " dB, ratio " << r.ratio << ", " << r.attackMs << "/" << r.releaseMs << " ms";
    }

    // An automatic attack of 0 s before any analysis: no failure, a finite value.
    c.gainComputer.setThreshold (-30.0f);
    c.gainComputer.setAttackTime (0.0f);
    *c.mixParam = 1.0f;
    EXPECT_TRUE (std::isfinite (c.computeAutoMakeup()));
}

TEST (SimpleCompressor, AutoMakeupBeforeTheFirstBlockIsZero)
{
    BaseAudioProcessor p;
    // No prepare and no block: the value must be exactly 0.
    EXPECT_EQ (p.compressors[1].computeAutoMakeup(), 0.0f);
}

TEST_F (BandFixture, SyncedReleaseFollowsTheHostTempo)
{
    TempoPlayHead head;
    head.bpm = 120.0;
    *c.syncReleaseParam = true;

    setChoice (c.syncChoicesParam, "16");
    c.updateCompressorSettings (&head);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.5f);

    setChoice (c.syncChoicesParam, "0.5");
    c.updateCompressorSettings (&head);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.015625f);
    // Kept to show later that the coefficient, not only the reported time, is left alone.
    const auto coefficient = c.gainComputer.getReleaseCoefficient();

    // No tempo, no position, no play head: the previous release stays.
    setChoice (c.syncChoicesParam, "16");
    // Three cases in turn, tempo absent, position absent, no play head; none may apply the choice
    // 16.
    head.bpm.reset();
    c.updateCompressorSettings (&head);
    head.hasPosition = false;
    c.updateCompressorSettings (&head);
    c.updateCompressorSettings (nullptr);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.015625f);
    EXPECT_EQ (c.gainComputer.getReleaseCoefficient(), coefficient);
}

TEST_F (BandFixture, AutomaticTimesComeFromTheAnalyser)
{
    // Release defaults to its automatic entry; attack set to automatic too.
    setChoice (c.attackParam, AutoTimeEntry::text());
    // Taken in seconds as they stand.
    c.autoTimeAnalyser.autoAttack = 0.04;
    c.autoTimeAnalyser.autoRelease = 0.7;
    c.updateCompressorSettings (nullptr);
    EXPECT_FLOAT_EQ (c.gainComputer.getAttackTime(), 0.04f);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.7f);

    // Oversampling multiplies them by the factor (2 after construction).
    c.isOversampling = true;
    c.updateCompressorSettings (nullptr);
    // Both times double: 0.04 s to 0.08 s, 0.7 s to 1.4 s.
    EXPECT_FLOAT_EQ (c.gainComputer.getAttackTime(), 0.08f);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 1.4f);

    // Fixed entries are milliseconds; Sync Release on ignores the Release list.
    setChoice (c.attackParam, "2.5");
    setChoice (c.releaseParam, "250");
    c.updateCompressorSettings (nullptr);
    EXPECT_FLOAT_EQ (c.gainComputer.getAttackTime(), 0.0025f);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.25f);
    *c.syncReleaseParam = true;
    setChoice (c.releaseParam, "80");
    // With Sync Release on and no play head, Release 80 is not applied and 0.25 s remains.
    c.updateCompressorSettings (nullptr);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.25f);
}

TEST_F (BandFixture, BaseRateDetectsTheLouderChannelOversampledOnlyTheLeft)
{
    *c.thresholdParam = -30.0f;
    setChoice (c.attackParam, "1");
    c.updateCompressorSettings (nullptr);

    juce::AudioBuffer<float> buffer (2, 512);
    auto fill = [&]
    {
        for (int i = 0; i < 512; ++i)
        {
            // The left channel peaks at 0.001 (-60 dB), the right at 0.5 (about -6 dB), against a
            // -30 dB threshold, so only detection that sees the right channel finds anything to
            // reduce.
            buffer.setSample (0, i, 0.001f * std::sin (0.1f * (float) i));
            buffer.setSample (1, i, 0.5f * std::sin (0.1f * (float) i));
        }
    };

    fill();
    process (buffer);
    EXPECT_LT (c.gainComputer.gainReduction.load(), -1.0f);

    BaseAudioProcessor other;
    auto& o = other.compressors[0];
    o.prepare ({ 48000.0, 512, 2 });
    *o.thresholdParam = -30.0f;
    o.updateCompressorSettings (nullptr);
    // Flagged after its update; its detection then sees only the quiet left channel and reduces
    // nothing.
    o.isOversampling = true;
    // Refilled because the first band's process overwrote the buffer.
    fill();
    juce::dsp::AudioBlock<float> block (buffer);
    o.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (o.gainComputer.gainReduction.load(), 0.0f);
}

TEST_F (BandFixture, BypassedBandPassesUnchangedAndKeepsGainReduction)
{
    *c.thresholdParam = -40.0f;
    c.updateCompressorSettings (nullptr);
    c.isBypassed = true;
    // Planted by hand, to show that bypass neither resets nor updates it.
    c.gainComputer.gainReduction = -3.0f;

    juce::AudioBuffer<float> buffer (2, 512), original (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, 0.8f * std::sin (0.01f * (float) (i + ch)));
    // The 0.8 sine is far above the -40 dB threshold, so compression would change it; every sample
    // must stay bit for bit.
    original.makeCopyOf (buffer);
    process (buffer);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));
    EXPECT_EQ (c.gainComputer.gainReduction.load(), -3.0f);
}
