#include "engine/AudioBufferFifo.h"

#include <gtest/gtest.h>

namespace
{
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
    EXPECT_FALSE (q.push (filled (2, 512, 2.0f)));
    EXPECT_EQ (q.getNumReady(), 1);

    juce::AudioBuffer<float> out;
    ASSERT_TRUE (q.pull (out));
    EXPECT_EQ (out.getSample (1, 511), 1.0f);
    EXPECT_EQ (q.getNumReady(), 0);

    EXPECT_TRUE (q.push (filled (2, 512, 3.0f)));
    ASSERT_TRUE (q.pull (out));
    EXPECT_EQ (out.getSample (0, 0), 3.0f);
}

TEST (LevelQueue, PullOnAnEmptyQueueLeavesTheDestinationAlone)
{
    AudioBufferFifo q;
    q.prepare (512, 2);
    auto out = filled (1, 7, 0.25f);
    EXPECT_FALSE (q.pull (out));
    EXPECT_EQ (out.getNumChannels(), 1);
    EXPECT_EQ (out.getNumSamples(), 7);
    EXPECT_EQ (out.getSample (0, 6), 0.25f);
}

TEST (LevelQueue, ReaderGetsTheBlocksOwnShape)
{
    AudioBufferFifo q;
    q.prepare (512, 2);
    ASSERT_TRUE (q.push (filled (1, 256, 0.5f)));

    juce::AudioBuffer<float> out (2, 512);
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
    EXPECT_FALSE (q.read ([&] (const juce::AudioBuffer<float>&)
                          { ++calls; }));
    EXPECT_EQ (calls, 0);

    ASSERT_TRUE (q.push (filled (2, 300, 1.0f)));

    ASSERT_TRUE (q.read ([&] (const juce::AudioBuffer<float>& block)
                         {
                             ++calls;
                             // The audio thread pushing while the block is being read is
                             // dropped rather than written over what the reader sees.
                             EXPECT_FALSE (q.push (filled (2, 512, 9.0f)));
                             EXPECT_EQ (block.getNumChannels(), 2);
                             EXPECT_EQ (block.getNumSamples(), 300);
                             EXPECT_EQ (block.getSample (1, 299), 1.0f); }));
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (q.getNumReady(), 0);

    // Once read, the queue takes the next block.
    EXPECT_TRUE (q.push (filled (2, 512, 2.0f)));
}
