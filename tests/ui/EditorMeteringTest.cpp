#include "AudioFeeder.h"
#include "EditorFixture.h"

#include <cmath>

// The editor's metering tick, fed by a processor that runs on another thread
// as under a host. The tests call the tick themselves (the editor's own timer
// is stopped) so each step is one tick.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float floorDb = -60.0f;

// At 48 kHz: band and side-chain smoothers ramp over 9600 steps, the master
// ones over 14400; the tick advances them by 512.
constexpr int bandRamp = 9600;
constexpr int masterRamp = 14400;

/** One component per band, each a whole number of periods per 512-sample
    block, so every block is the same and so is every level measured from it:
    93.75 Hz (low band), 937.5 Hz (mid), 7500 Hz (high). */
float threeBandSample (int n, float amplitude)
{
    const auto phase = juce::MathConstants<float>::twoPi * (float) (n % blockSize) / (float) blockSize;
    return amplitude * (std::sin (phase) + std::sin (10.0f * phase) + std::sin (80.0f * phase)) / 3.0f;
}

/** Peak level in dB of one block of threeBandSample, as the meters measure it. */
float threeBandPeakDb (float amplitude)
{
    float peak = 0.0f;
    for (int n = 0; n < blockSize; ++n)
        peak = std::max (peak, std::abs (threeBandSample (n, amplitude)));
    return 20.0f * std::log10 (peak);
}

/** Fills the given channels of every block with the three-band signal, one
    amplitude per channel (channels not named stay silent). */
AudioFeeder::Generator threeBands (std::vector<float> amplitudes)
{
    return [amplitudes] (juce::AudioBuffer<float>& block, juce::int64)
    {
        for (int ch = 0; ch < std::min (block.getNumChannels(), (int) amplitudes.size()); ++ch)
            for (int n = 0; n < block.getNumSamples(); ++n)
                block.setSample (ch, n, threeBandSample (n, amplitudes[(size_t) ch]));
    };
}

AudioFeeder::Generator silence()
{
    return [] (juce::AudioBuffer<float>&, juce::int64) {};
}

/** The value a linear smoother shows k ticks after the tick that set its
    target (k = 0 is that tick), starting from `from`. */
float rampValue (float from, float to, int ramp, int k)
{
    const auto done = (float) (blockSize * k);
    return done >= (float) ramp ? to : from + (to - from) * done / (float) ramp;
}
} // namespace

class EditorMetering : public EditorFixture
{
protected:
    void prepare() { processor.prepareToPlay (sampleRate, blockSize); }

    BaseAudioProcessorEditor& openQuietEditor()
    {
        auto& e = openEditor();
        e.stopTimer(); // only the ticks the test makes
        return e;
    }

    void tick() { editor->timerCallback(); }

    /** Throws away blocks the audio thread queued before the test changed the
        signal, then waits for fresh ones, so the next tick sees the new signal. */
    void takeFreshBlocks (AudioFeeder& feeder)
    {
        juce::AudioBuffer<float> scratch;
        for (auto& queue : processor.levelQueues)
            queue.pull (scratch);
        ASSERT_TRUE (feeder.waitForMoreBlocks (2));
    }

    void setValue (ParamKey::Key key, float value) { setParam (key, param (key).convertTo0to1 (value)); }

    float smoother (size_t slot) const { return processor.meterSmoothers[slot].getCurrentValue(); }

    void setLayout (const juce::AudioChannelSet& main, const juce::AudioChannelSet& sideChain)
    {
        auto layout = processor.getBusesLayout();
        layout.getChannelSet (true, 0) = main;
        layout.getChannelSet (false, 0) = main;
        layout.getChannelSet (true, 1) = sideChain;
        ASSERT_TRUE (processor.setBusesLayout (layout));
    }

    float bandMeter (int b) { return bands()[(size_t) b]->bandLevelMeter.bar.level; }
    float needle (int b) { return bands()[(size_t) b]->vuMeter.needle.reductionLevel; }

    /** Both bars of the input and output meters and every band's meter at the
        floor, and every band's needle at rest. */
    void expectEveryMeterAtTheFloor()
    {
        for (auto* meter : { &editor->inputMeter, &editor->outputMeter })
        {
            EXPECT_EQ (meter->leftBar.level, floorDb);
            EXPECT_EQ (meter->rightBar.level, floorDb);
        }

        for (int b = 0; b < 3; ++b)
        {
            EXPECT_EQ (bandMeter (b), floorDb) << "band " << b;
            EXPECT_EQ (needle (b), 0.0f) << "band " << b;
        }
    }
};

TEST_F (EditorMetering, MetersRiseAtOnceAndFallAsTheSmoothersSay)
{
    prepare();
    openQuietEditor();

    AudioFeeder feeder (processor, 2, blockSize, threeBands ({ 0.5f, 0.5f }));
    ASSERT_TRUE (feeder.waitForMoreBlocks (8));
    takeFreshBlocks (feeder);

    // Rise: from the floor to the block's level in one tick.
    tick();
    const auto loud = threeBandPeakDb (0.5f);
    EXPECT_NEAR (editor->inputMeter.leftBar.level, loud, 1.0e-3f);
    EXPECT_NEAR (editor->inputMeter.rightBar.level, loud, 1.0e-3f);
    EXPECT_GT (editor->outputMeter.leftBar.level, loud - 3.0f);
    EXPECT_EQ (editor->outputMeter.leftBar.level, editor->outputMeter.rightBar.level);

    for (int b = 0; b < 3; ++b)
    {
        SCOPED_TRACE (b);
        // Each band holds one of the three equal components (about -9.5 dB
        // below the sum's peak, give or take the crossovers' slopes).
        EXPECT_GT (bandMeter (b), loud - 16.0f);
        EXPECT_EQ (bandMeter (b), smoother (MeterSlot::band (b)));
        EXPECT_EQ (editor->frequencyVisualizer.bandLevels[b], smoother (MeterSlot::band (b)));
    }

    tick();
    tick();

    // Fall: silence from now on. The first silent tick sets the smoothers'
    // targets; from then on they fall linearly by 512 steps per tick.
    feeder.setGenerator (silence());
    ASSERT_TRUE (feeder.waitForMoreBlocks (30)); // the crossovers ring out
    takeFreshBlocks (feeder);

    tick();
    const float inputStart = editor->inputMeter.leftBar.level;
    const float outputStart = editor->outputMeter.leftBar.level;
    float bandStart[3];
    for (int b = 0; b < 3; ++b)
        bandStart[b] = bandMeter (b);

    EXPECT_NEAR (inputStart, loud, 1.0e-3f);

    for (int k = 1; k <= 32; ++k)
    {
        SCOPED_TRACE ("tick " + std::to_string (k) + " after the first silent one");
        tick();

        EXPECT_NEAR (editor->inputMeter.leftBar.level, rampValue (inputStart, floorDb, masterRamp, k), 1.0e-3f);
        EXPECT_NEAR (editor->inputMeter.rightBar.level, rampValue (inputStart, floorDb, masterRamp, k), 1.0e-3f);
        EXPECT_NEAR (editor->outputMeter.leftBar.level, rampValue (outputStart, floorDb, masterRamp, k), 1.0e-3f);

        for (int b = 0; b < 3; ++b)
        {
            EXPECT_NEAR (bandMeter (b), rampValue (bandStart[b], floorDb, bandRamp, k), 1.0e-3f) << "band " << b;
            EXPECT_EQ (editor->frequencyVisualizer.bandLevels[b], bandMeter (b)) << "band " << b;
        }
    }

    // Landed exactly: 19 ticks for the bands, 29 for the master meters.
    EXPECT_EQ (editor->inputMeter.leftBar.level, floorDb);
    EXPECT_EQ (editor->outputMeter.rightBar.level, floorDb);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (bandMeter (b), floorDb);
}

TEST_F (EditorMetering, MetersSettleOnTheLastBlockWhenTheHostStops)
{
    prepare();
    openQuietEditor();

    AudioFeeder feeder (processor, 2, blockSize, threeBands ({ 0.5f, 0.5f }));
    ASSERT_TRUE (feeder.waitForMoreBlocks (8));
    takeFreshBlocks (feeder);
    tick();

    feeder.setGenerator (threeBands ({ 0.05f, 0.05f }));
    ASSERT_TRUE (feeder.waitForMoreBlocks (30));

    // A queue keeps the first block pushed after it was last read and drops
    // the later ones: without a read after the change, the block waiting when
    // the host stops could still be a loud one that came just after the tick
    // above. The editor reads while the host plays, so read once, then stop.
    takeFreshBlocks (feeder);
    feeder.stop();

    // The block left in the queues is a quiet one; the meters fall to its
    // level and stay there instead of dropping to -60.
    for (int k = 0; k < 40; ++k)
        tick();

    const auto quiet = threeBandPeakDb (0.05f);
    EXPECT_NEAR (editor->inputMeter.leftBar.level, quiet, 1.0e-3f);
    EXPECT_NEAR (editor->inputMeter.rightBar.level, quiet, 1.0e-3f);
    EXPECT_GT (editor->outputMeter.leftBar.level, quiet - 3.0f);
    for (int b = 0; b < 3; ++b)
        EXPECT_GT (bandMeter (b), quiet - 16.0f) << "band " << b;
}

TEST_F (EditorMetering, NothingProcessedLeavesEveryMeterAtTheFloor)
{
    // A processor the host has prepared, and one it never prepared (its
    // smoothers start at 0 and jump straight to the floor).
    for (const bool prepared : { true, false })
    {
        SCOPED_TRACE (prepared ? "prepared" : "never prepared");
        if (prepared)
            prepare();

        openQuietEditor();

        for (int k = 0; k < 3; ++k)
        {
            tick();
            expectEveryMeterAtTheFloor();

            for (int b = 0; b < 3; ++b)
            {
                EXPECT_EQ (editor->frequencyVisualizer.bandLevels[b], floorDb) << "band " << b;
                EXPECT_EQ (editor->gainReductionValues[(size_t) b], 0.0f) << "band " << b;
            }

            for (size_t slot = 0; slot < MeterSlot::count; ++slot)
                EXPECT_EQ (smoother (slot), floorDb) << "smoother " << slot;
        }

        editor.reset();
    }
}

TEST_F (EditorMetering, MonoBusShowsTheSameLevelLeftAndRight)
{
    struct Case
    {
        const char* name;
        juce::AudioChannelSet layout;
        std::vector<float> amplitudes;
    };

    const Case cases[] {
        { "mono", juce::AudioChannelSet::mono(), { 0.5f } },
        { "stereo, quieter right", juce::AudioChannelSet::stereo(), { 0.5f, 0.05f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setLayout (c.layout, juce::AudioChannelSet::disabled());
        prepare();
        openQuietEditor();

        AudioFeeder feeder (processor, c.layout.size(), blockSize, threeBands (c.amplitudes));
        ASSERT_TRUE (feeder.waitForMoreBlocks (8));
        takeFreshBlocks (feeder);
        tick();
        feeder.stop();

        auto& in = editor->inputMeter;
        auto& out = editor->outputMeter;
        EXPECT_NEAR (in.leftBar.level, threeBandPeakDb (c.amplitudes.front()), 1.0e-3f);
        EXPECT_NEAR (in.rightBar.level, threeBandPeakDb (c.amplitudes.back()), 1.0e-3f);
        EXPECT_GT (out.leftBar.level, in.leftBar.level - 3.0f);

        if (c.amplitudes.size() == 1)
            EXPECT_EQ (out.rightBar.level, out.leftBar.level);
        else
            EXPECT_LT (out.rightBar.level, out.leftBar.level - 15.0f);

        editor.reset();
    }
}

TEST_F (EditorMetering, BypassedBandNeedleDropsOneTickLate)
{
    // The mid band compresses hard: threshold -30 dB, ratio 4.
    setValue (ParamKey::thresholdMid, -30.0f);
    setParam (ParamKey::ratioMid, param (ParamKey::ratioMid).convertTo0to1 (3.0f)); // "4" is the fourth ratio
    prepare();
    openQuietEditor();

    AudioFeeder feeder (processor, 2, blockSize, threeBands ({ 0.9f, 0.9f }));
    ASSERT_TRUE (feeder.waitForMoreBlocks (20));
    takeFreshBlocks (feeder);

    auto& mid = processor.compressors[1];
    float makeupBefore = 0.0f;
    {
        // The automatic times still move from block to block, and the estimate
        // with them: the tick's value and the one it is compared with are taken
        // while the audio thread waits between two blocks.
        const auto paused = feeder.pause();
        tick();
        EXPECT_LT (editor->gainReductionValues[1], -3.0f);
        EXPECT_EQ (needle (1), editor->gainReductionValues[1]);
        EXPECT_EQ (editor->midBand.autoMakeupDb, mid.computeAutoMakeup());
        EXPECT_GT (editor->midBand.autoMakeupDb, 1.0f);
        makeupBefore = editor->midBand.autoMakeupDb;
    }

    // Bypass, and let the audio thread finish every block that still saw the
    // band active: from then on nothing writes the band's reduction.
    setParam (ParamKey::bypassMid, 1.0f);
    ASSERT_TRUE (feeder.waitUntil ([&]
                                   { return mid.isBypassed.load(); }));
    ASSERT_TRUE (feeder.waitForMoreBlocks (3));

    const float lastReduction = mid.gainComputer.gainReduction.load();
    ASSERT_LT (lastReduction, -3.0f);

    // One more tick with the old value; the tick itself resets the reduction.
    tick();
    EXPECT_EQ (needle (1), lastReduction);
    EXPECT_EQ (mid.gainComputer.gainReduction.load(), 0.0f);

    tick();
    EXPECT_EQ (needle (1), 0.0f);

    // A new threshold changes the estimate, but the bypassed panel keeps its value.
    setValue (ParamKey::thresholdMid, -50.0f);
    ASSERT_TRUE (feeder.waitForMoreBlocks (3));

    for (int k = 0; k < 20; ++k)
        tick();

    EXPECT_NE (mid.computeAutoMakeup(), makeupBefore);
    EXPECT_EQ (editor->midBand.autoMakeupDb, makeupBefore);
    EXPECT_EQ (needle (1), 0.0f);

    // The bypassed band's meter has fallen to the floor while audio still
    // plays; the other bands still show their levels.
    EXPECT_EQ (bandMeter (1), floorDb);
    EXPECT_GT (bandMeter (0), -30.0f);
    EXPECT_GT (bandMeter (2), -30.0f);
}

TEST_F (EditorMetering, SideChainBandShowsOnTheDisplayButNotOnThePanel)
{
    setLayout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    setParam (ParamKey::sidechainMid, 1.0f);
    prepare();
    openQuietEditor();

    // Quiet main signal, loud side chain (channels 2 and 3).
    AudioFeeder feeder (processor, 4, blockSize, threeBands ({ 0.01f, 0.01f, 0.8f, 0.8f }));
    ASSERT_TRUE (feeder.waitForMoreBlocks (8));
    takeFreshBlocks (feeder);

    tick();
    tick();

    auto& display = editor->frequencyVisualizer;
    EXPECT_EQ (display.bandLevels[1], smoother (MeterSlot::sideChainMid));
    EXPECT_GT (display.bandLevels[1], -20.0f);
    EXPECT_EQ (bandMeter (1), smoother (MeterSlot::midBand));
    EXPECT_LT (bandMeter (1), -35.0f);

    // Bands without the side chain show their own level on the display.
    EXPECT_EQ (display.bandLevels[0], smoother (MeterSlot::lowBand));
    EXPECT_EQ (display.bandLevels[2], smoother (MeterSlot::highBand));
    EXPECT_LT (display.bandLevels[0], -35.0f);

    // Switched off again: the display goes back to the band's own level.
    setParam (ParamKey::sidechainMid, 0.0f);
    tick();
    EXPECT_EQ (display.bandLevels[1], smoother (MeterSlot::midBand));
    EXPECT_LT (display.bandLevels[1], -35.0f);
}

TEST_F (EditorMetering, MasterBypassPullsEveryMeterToTheFloorWhileAudioPasses)
{
    setValue (ParamKey::thresholdLow, -30.0f); // the low band compresses
    prepare();
    openQuietEditor();

    AudioFeeder feeder (processor, 2, blockSize, threeBands ({ 0.9f, 0.9f }));
    ASSERT_TRUE (feeder.waitForMoreBlocks (8));
    takeFreshBlocks (feeder);
    tick();
    ASSERT_GT (editor->inputMeter.leftBar.level, -20.0f);
    ASSERT_LT (needle (0), -1.0f);

    setParam (ParamKey::masterBypass, 1.0f);
    ASSERT_TRUE (feeder.waitUntil ([&]
                                   { return processor.compressors[0].isBypassed.load(); }));
    ASSERT_TRUE (feeder.waitForMoreBlocks (3));

    // The master meters fall over 29 ticks, the bands over 19; one tick more
    // for the first, which only sets the targets.
    for (int k = 0; k < 30; ++k)
        tick();

    expectEveryMeterAtTheFloor();

    // Audio still passes, at full level.
    juce::AudioBuffer<float> latest;
    processor.levelQueues[LevelQueueSlot::output].pull (latest);
    ASSERT_TRUE (feeder.waitForMoreBlocks (2));
    ASSERT_TRUE (processor.levelQueues[LevelQueueSlot::output].pull (latest));
    EXPECT_GT (latest.getMagnitude (0, latest.getNumSamples()), 0.3f);
}
