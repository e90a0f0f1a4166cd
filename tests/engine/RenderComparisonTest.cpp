/*
 * Tests the render fixture file and its comparison with a fresh render. A recording written and
 * read back keeps its hash and frame count, stores a fifth of the samples and matches its render
 * exactly. Comparisons must place every changed bit by 64-frame chunk, channel and frame, measure
 * a difference in kept samples against a tolerance, and fail any tolerance for unkept-only
 * differences, NaN or a length mismatch. A damaged file must not be read.
 */
#include "support/RenderComparison.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unistd.h>

// The render fixtures are only as good as their comparison: it must see every
// changed bit, place it, measure it where it can, and refuse a tolerance for
// what it cannot measure.

namespace
{
// Not a multiple of 64, so the last chunk is partial: (3000 + 63) / 64 gives 47 chunks.
constexpr int frames = 3000;

juce::File scratchFile()
{
    // Named after the process ID, so test processes running at once use different files.
    return juce::File (WENDREL_TEST_OUTPUT_DIR).getChildFile ("render-comparison").getChildFile (juce::String ((int) ::getpid()) + ".render");
}

int firstUnkeptFrameFrom (int frame)
{
    while (RenderFixtureFile::isKept (frame))
        ++frame;
    return frame;
}

int firstKeptFrameFrom (int frame)
{
    while (! RenderFixtureFile::isKept (frame))
        ++frame;
    return frame;
}
} // namespace

TEST (RenderComparison, RecordingSurvivesTheFileAndMatchesItsRender)
{
    const auto seed = testSeed();
    SCOPED_TRACE (seed);
    const auto render = makePinkNoise (2, frames, seed);
    const auto file = scratchFile();

    ASSERT_TRUE (RenderFixtureFile::of (render, 42).write (file));
    const auto recorded = RenderFixtureFile::read (file);
    // Deleted before the assertions, so a failed read leaves no file behind.
    file.deleteFile();

    ASSERT_TRUE (recorded.has_value());
    EXPECT_EQ (recorded->programmeHash, 42u);
    EXPECT_EQ (recorded->numFrames, frames);
    // 3000 / 5 gives 600 kept samples per channel.
    EXPECT_EQ (recorded->keptSamples.getNumSamples(), frames / 5);

    const auto r = RenderComparison::of (*recorded, render);
    EXPECT_TRUE (r.bitIdentical()) << r;
    EXPECT_EQ (r.numChunks, (frames + 63) / 64);
}

TEST (RenderComparison, SmallDifferenceIsPlacedMeasuredAndHeldToTheTolerance)
{
    const auto seed = testSeed();
    SCOPED_TRACE (seed);
    const auto render = makePinkNoise (2, frames, seed);
    const auto recorded = RenderFixtureFile::of (render, 0);

    auto changed = render;
    // Searching from 1000 and from 2000 puts the two changes in different 64-frame chunks, hence
    // two differing chunks.
    const auto frame = firstKeptFrameFrom (1000);
    changed.setSample (1, frame, render.getSample (1, frame) + 5.0e-7f);
    const auto later = firstKeptFrameFrom (2000);
    // Later and smaller than the first change, so both the first and the worst difference stay at
    // channel 1, frame.
    changed.setSample (0, later, render.getSample (0, later) - 2.0e-7f);

    const auto r = RenderComparison::of (recorded, changed);
    EXPECT_FALSE (r.bitIdentical());
    EXPECT_EQ (r.numDifferingChunks, 2);
    EXPECT_EQ (r.firstDifferingChunk, frame / 64);
    EXPECT_EQ (r.firstChannel, 1);
    EXPECT_EQ (r.firstFrame, frame);
    EXPECT_EQ (r.worstFrame, frame);
    // Adding 5e-7 to a float rounds, so the exact maximum comes from the stored floats and only
    // its size is checked near 5e-7.
    EXPECT_EQ (r.maxAbsDifference, std::abs ((double) changed.getSample (1, frame) - (double) render.getSample (1, frame)));
    EXPECT_NEAR (r.maxAbsDifference, 5.0e-7, 1.0e-7);

    EXPECT_FALSE (r.within (0.0));
    EXPECT_FALSE (r.within (1.0e-7));
    EXPECT_TRUE (r.within (1.0e-6));
}

TEST (RenderComparison, DifferenceOnlyInUnkeptSamplesIsFoundButNeverTolerated)
{
    const auto seed = testSeed();
    SCOPED_TRACE (seed);
    const auto render = makePinkNoise (2, frames, seed);
    const auto recorded = RenderFixtureFile::of (render, 0);

    // The last frame of a 32-sample block, off by a tiny amount: its chunk
    // differs, but nothing kept says by how much.
    auto changed = render;
    // Searches from 1311, the last frame of the 41st 32-sample block.
    const auto frame = firstUnkeptFrameFrom (31 + 32 * 40);
    // nextafter moves the sample by the smallest step a float allows.
    changed.setSample (0, frame, std::nextafter (render.getSample (0, frame), 1.0f));

    const auto r = RenderComparison::of (recorded, changed);
    EXPECT_FALSE (r.bitIdentical());
    EXPECT_EQ (r.firstDifferingChunk, frame / 64);
    // No kept sample differs, so the chunk's difference is unbounded and no tolerance accepts it.
    EXPECT_EQ (r.numKeptDiffering, 0);
    EXPECT_EQ (r.numUnboundedChunks, 1);
    EXPECT_FALSE (r.within (1.0e-6));
}

TEST (RenderComparison, SignOfZeroAndNaNCount)
{
    juce::AudioBuffer<float> render (2, frames);
    render.clear();
    const auto recorded = RenderFixtureFile::of (render, 0);

    auto negativeZero = render;
    // -0 differs from 0 in its bits but not in value: not identical, yet the measured difference
    // is 0.
    negativeZero.setSample (0, 0, -0.0f);
    const auto zeroes = RenderComparison::of (recorded, negativeZero);
    EXPECT_FALSE (zeroes.bitIdentical());
    EXPECT_EQ (zeroes.maxAbsDifference, 0.0);

    auto nan = render;
    const auto frame = firstKeptFrameFrom (5);
    // A NaN in a kept sample is located rather than left unbounded, yet fails even a tolerance of
    // 1.
    nan.setSample (1, frame, std::numeric_limits<float>::quiet_NaN());
    const auto r = RenderComparison::of (recorded, nan);
    EXPECT_EQ (r.numUnboundedChunks, 0);
    EXPECT_EQ (r.worstFrame, frame);
    EXPECT_FALSE (r.within (1.0));

    juce::AudioBuffer<float> shorter (2, frames - 1);
    shorter.clear();
    EXPECT_FALSE (RenderComparison::of (recorded, shorter).within (1.0));
}

TEST (RenderComparison, DamagedFileIsNotRead)
{
    const auto seed = testSeed();
    SCOPED_TRACE (seed);
    const auto file = scratchFile();
    ASSERT_TRUE (RenderFixtureFile::of (makePinkNoise (2, frames, seed), 7).write (file));

    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));

    // Empty, 3 bytes, 40 bytes, one byte short, and four zero bytes too many.
    for (const auto size : { (size_t) 0, (size_t) 3, (size_t) 40, data.getSize() - 1, data.getSize() + 4 })
    {
        juce::MemoryBlock damaged (data.getData(), juce::jmin (size, data.getSize()));
        if (size > data.getSize())
            damaged.append ("\0\0\0\0", size - data.getSize());
        ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));
        EXPECT_FALSE (RenderFixtureFile::read (file).has_value()) << size << " bytes";
    }

    auto wrongMagic = data;
    // Only the first byte changes, so the read must fail on that alone.
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    ASSERT_TRUE (file.replaceWithData (wrongMagic.getData(), wrongMagic.getSize()));
    EXPECT_FALSE (RenderFixtureFile::read (file).has_value());

    file.deleteFile();
}
