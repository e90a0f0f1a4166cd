/*
 * Tests AudioBufferFifo as a queue that holds at most one pending audio block between a writer and
 * a reader. prepare sizes the queue and must come before push. push copies a block in and returns
 * false while one is still pending. pull copies the pending block out in its own shape, and read
 * lends it in place together with the BlockPeaks worked out for it. A prepare while a block is
 * pending leaves a cleared block of the new size in its place.
 */
#include "engine/AudioBufferFifo.h"
#include "support/FloatBits.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Every sample of every channel holds the same value, so one sample read back shows which push the
// block came from.
juce::AudioBuffer<float> filled (int channels, int samples, float value)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, samples);
    return b;
}
} // namespace

TEST (LevelQueue, HoldsOneBlockAndDropsTheRest)
{
    AudioBufferFifo q;
    q.prepare (512, 2);

    EXPECT_TRUE (q.push (filled (2, 512, 1.0f)));
    // The slot still holds the first block, so this one is refused and lost; the pull below sees
    // 1.0, never 2.0.
    EXPECT_FALSE (q.push (filled (2, 512, 2.0f)));
    EXPECT_EQ (q.getNumReady(), 1);

    juce::AudioBuffer<float> out;
    ASSERT_TRUE (q.pull (out));
    // Checking the last sample of channel 1 shows that both channels came through to the end.
    EXPECT_EQ (out.getSample (1, 511), 1.0f);
    EXPECT_EQ (q.getNumReady(), 0);

    // The pull emptied the slot, so the next push is taken again.
    EXPECT_TRUE (q.push (filled (2, 512, 3.0f)));
    ASSERT_TRUE (q.pull (out));
    EXPECT_EQ (out.getSample (0, 0), 3.0f);
}

TEST (LevelQueue, PullOnAnEmptyQueueLeavesTheDestinationAlone)
{
    AudioBufferFifo q;
    q.prepare (512, 2);
    auto out = filled (1, 7, 0.25f);
    // When there is nothing to pull, out is neither resized nor cleared: it stays 1 x 7 and keeps
    // 0.25.
    EXPECT_FALSE (q.pull (out));
    EXPECT_EQ (out.getNumChannels(), 1);
    EXPECT_EQ (out.getNumSamples(), 7);
    EXPECT_EQ (out.getSample (0, 6), 0.25f);
}

TEST (LevelQueue, ReaderGetsTheBlocksOwnShape)
{
    AudioBufferFifo q;
    q.prepare (512, 2);
    // A 1 x 256 block fits within the prepared 2 x 512, so push takes it.
    ASSERT_TRUE (q.push (filled (1, 256, 0.5f)));

    juce::AudioBuffer<float> out (2, 512);
    // out starts at 2 x 512 and is shrunk to the block's 1 x 256 rather than padded.
    ASSERT_TRUE (q.pull (out));
    EXPECT_EQ (out.getNumChannels(), 1);
    EXPECT_EQ (out.getNumSamples(), 256);
    EXPECT_EQ (out.getSample (0, 255), 0.5f);

    // And a full-size block after the short one still arrives whole.
    ASSERT_TRUE (q.push (filled (2, 512, 0.75f)));
    ASSERT_TRUE (q.pull (out));
    EXPECT_EQ (out.getNumChannels(), 2);
    EXPECT_EQ (out.getNumSamples(), 512);
    EXPECT_EQ (out.getSample (1, 511), 0.75f);
}

TEST (LevelQueue, PrepareWhileABlockIsPendingDeliversACleared)
{
    AudioBufferFifo q;
    q.prepare (256, 1);
    ASSERT_TRUE (q.push (filled (1, 256, 0.5f)));

    // The pending block is not dropped, since the pull still returns true. It comes out as zeros
    // of the new 2 x 512 shape, not as the 0.5 it was pushed with.
    q.prepare (512, 2);
    juce::AudioBuffer<float> out;
    ASSERT_TRUE (q.pull (out));
    EXPECT_EQ (out.getNumChannels(), 2);
    EXPECT_EQ (out.getNumSamples(), 512);
    EXPECT_EQ (out.getMagnitude (0, 512), 0.0f);
}

TEST (LevelQueue, ReadHandsOverTheBlockInPlaceAndTheWriterCannotTouchIt)
{
    AudioBufferFifo q;
    q.prepare (512, 2);

    int calls = 0;
    // On an empty queue read returns false and never calls the callback.
    EXPECT_FALSE (q.read ([&] (const juce::AudioBuffer<float>&, const BlockPeaks&)
                          { ++calls; }));
    EXPECT_EQ (calls, 0);

    ASSERT_TRUE (q.push (filled (2, 300, 1.0f)));

    ASSERT_TRUE (q.read ([&] (const juce::AudioBuffer<float>& block, const BlockPeaks& peaks)
                         {
                             ++calls;
                             // The audio thread pushing while the block is being read is
                             // dropped rather than written over what the reader sees.
                             EXPECT_FALSE (q.push (filled (2, 512, 9.0f)));
                             EXPECT_EQ (block.getNumChannels(), 2);
                             EXPECT_EQ (block.getNumSamples(), 300);
                             EXPECT_EQ (block.getSample (1, 299), 1.0f);
                             // For a block of all 1.0 the peak over all channels is 1.0.
                             EXPECT_EQ (peaks.allChannels, 1.0f); }));
    EXPECT_EQ (calls, 1);
    // Reading consumes the block just as pull does.
    EXPECT_EQ (q.getNumReady(), 0);

    // Once read, the queue takes the next block.
    EXPECT_TRUE (q.push (filled (2, 512, 2.0f)));
}

// The editor meters a block from the peaks its queue hands over, never from
// the samples: they must be the block's own getMagnitude figures to the last
// bit, NaN and infinities included, whatever the block's shape.
TEST (LevelQueue, PeaksAreTheBlocksOwnMagnitudes)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random random (seed);

    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* name;
        int channels, samples;
        // For example, 1511 decodes to channel 1, index 511, and 2010 to channel 2, index 10. This
        // works only while every block is shorter than 1000 samples.
        std::vector<std::pair<int, float>> oddSamples; // (channel * 1000 + index, value)
        bool cleared = false;
        // The default of -1 means no channel is filled.
        int nanChannel = -1; // a channel that is NaN throughout, so its magnitude is NaN
    };

    const Case cases[] = {
        { "stereo noise", 2, 512, {} },
        { "mono noise", 1, 300, {} },
        { "three channels, loudest in the third", 3, 64, { { 2010, 7.0f } } },
        { "one sample", 2, 1, {} },
        { "no samples", 2, 0, {} },
        { "cleared", 2, 512, {}, true },
        { "NaN first in channel 0", 2, 512, { { 0, nan } } },
        { "NaN last in channel 1", 2, 512, { { 1511, nan } } },
        { "NaN in the vector body, mono", 1, 256, { { 37, nan } } },
        { "+inf and -inf", 2, 128, { { 5, inf }, { 1070, -inf } } },
        { "NaN beside an infinity", 2, 128, { { 3, inf }, { 1003, nan } } },
        { "odd length with a tail peak", 2, 103, { { 102, -3.0f }, { 1101, 2.5f } } },
        { "channel 0 all NaN", 2, 64, {}, false, 0 },
        { "channel 1 all NaN", 2, 64, {}, false, 1 },
        { "channel 1 all NaN of three", 3, 64, {}, false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        juce::AudioBuffer<float> block (c.channels, c.samples);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < c.samples; ++i)
                block.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
        for (const auto& [where, value] : c.oddSamples)
            block.setSample (where / 1000, where % 1000, value);
        if (c.nanChannel >= 0)
            juce::FloatVectorOperations::fill (block.getWritePointer (c.nanChannel), nan, c.samples);
        // Clearing runs last, so it wipes the noise and any planted values.
        if (c.cleared)
            block.clear();

        AudioBufferFifo q;
        // The queue is prepared for 2 x 512, yet 3-channel and 103-sample blocks are still taken
        // whole.
        q.prepare (512, 2);
        ASSERT_TRUE (q.push (block));

        ASSERT_TRUE (q.read ([&] (const juce::AudioBuffer<float>&, const BlockPeaks& peaks)
                             {
                                 EXPECT_EQ (peaks.numChannels, c.channels);
                                 EXPECT_EQ (peaks.numSamples, c.samples);

                                 // getMagnitude over zero samples is not compared; only the shape
                                 // is checked.
                                 if (c.samples == 0)
                                     return;

                                 // Comparing bit patterns makes a NaN match a NaN, which == never
                                 // does, and tells +0 from -0.
                                 EXPECT_EQ (bitsOf (peaks.allChannels), bitsOf (block.getMagnitude (0, c.samples)));
                                 EXPECT_EQ (bitsOf (peaks.channel0), bitsOf (block.getMagnitude (0, 0, c.samples)));
                                 // A mono block has no channel 1, so its channel1 peak is expected
                                 // to be exactly 0.0.
                                 EXPECT_EQ (bitsOf (peaks.channel1), bitsOf (c.channels > 1 ? block.getMagnitude (1, 0, c.samples) : 0.0f)); }));
    }
}

TEST (LevelQueue, ABlockPendingAcrossPrepareHasNoPeaks)
{
    AudioBufferFifo q;
    q.prepare (512, 2);
    ASSERT_TRUE (q.push (filled (2, 256, 0.5f)));

    // Even a prepare with the same sizes replaces the pending block: the reader sees 512 samples,
    // not the 256 that were pushed, and every peak is zero.
    q.prepare (512, 2);
    ASSERT_TRUE (q.read ([] (const juce::AudioBuffer<float>&, const BlockPeaks& peaks)
                         {
                             EXPECT_EQ (peaks.numSamples, 512);
                             EXPECT_EQ (peaks.allChannels, 0.0f);
                             EXPECT_EQ (peaks.channel0, 0.0f);
                             EXPECT_EQ (peaks.channel1, 0.0f); }));
}
