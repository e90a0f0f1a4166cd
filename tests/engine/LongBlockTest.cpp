#include "AllocationCounter.h"
#include "ProcessorSettings.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace testsupport;

// Hosts may hand over blocks longer than the size they prepared with (offline
// renders, some bridges); the processor then works through them in pieces of
// the prepared size.

namespace
{
constexpr double rate = 48000.0;
constexpr int preparedSize = 512;

/** Host block lengths: the awkward ones first, then seeded random ones up to
    four prepared sizes and a bit. */
std::vector<int> hostBlockLengths (juce::Random& rng, int total)
{
    std::vector<int> lengths { 1024, 0, 513, 2048, 1536, 7, 2 * preparedSize + 1, preparedSize };
    int sum = 0;
    for (auto n : lengths)
        sum += n;

    while (sum < total)
    {
        const auto n = juce::jmin (rng.nextInt (4 * preparedSize + 64), total - sum);
        lengths.push_back (n);
        sum += n;
    }

    return lengths;
}

/** Runs the signal through in the given host blocks; when `inPieces` is set,
    each host block is delivered as consecutive blocks of at most the
    prepared size instead, which is what the processor must do by itself. */
void render (SetUpProcessor& s, juce::AudioBuffer<float>& signal, const std::vector<int>& lengths, bool inPieces)
{
    juce::MidiBuffer midi;
    int start = 0;

    for (size_t block = 0; block < lengths.size() && start < signal.getNumSamples(); ++block)
    {
        s.setting.beforeBlock (s.p, (int) block);
        const auto length = juce::jmin (lengths[block], signal.getNumSamples() - start);
        const auto pieceLength = inPieces ? preparedSize : juce::jmax (1, length);

        for (int offset = 0; offset < length || offset == 0; offset += pieceLength)
        {
            const auto n = juce::jmin (pieceLength, length - offset);
            juce::AudioBuffer<float> view (signal.getArrayOfWritePointers(), signal.getNumChannels(), start + offset, n);
            s.p.processBlock (view, midi);

            if (n == 0)
                break;
        }

        start += length;
    }
}
} // namespace

TEST (LongBlocks, ProcessedAsIfDeliveredInPreparedSizeBlocks)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    for (const auto& setting : everySetting())
    {
        SCOPED_TRACE (setting.name);

        SetUpProcessor whole (setting, rate, preparedSize), pieces (setting, rate, preparedSize);
        const auto channels = whole.numChannels();
        const auto input = makePinkNoise (channels, 48000, rng.nextInt());
        const auto lengths = hostBlockLengths (rng, input.getNumSamples());

        auto out = input, expected = input;
        render (whole, out, lengths, false);
        render (pieces, expected, lengths, true);

        for (int ch = 0; ch < (setting.mono ? 1 : 2); ++ch)
            EXPECT_EQ (std::memcmp (out.getReadPointer (ch), expected.getReadPointer (ch), sizeof (float) * (size_t) out.getNumSamples()), 0) << "channel " << ch;

        for (size_t b = 0; b < 3; ++b)
            EXPECT_EQ (whole.p.compressors[b].gainComputer.gainReduction.load(), pieces.p.compressors[b].gainComputer.gainReduction.load()) << b;

        // The audio really went through.
        EXPECT_NE (std::memcmp (out.getReadPointer (0), input.getReadPointer (0), sizeof (float) * (size_t) out.getNumSamples()), 0);
    }
}

TEST (LongBlocks, NeverAllocate)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation hooks are off in this build";

    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    for (const auto& setting : everySetting())
    {
        SCOPED_TRACE (setting.name);
        SetUpProcessor s (setting, rate, preparedSize);
        juce::AudioBuffer<float> buffer (s.numChannels(), 8 * preparedSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < 20; ++block)
        {
            const auto n = block == 0 ? preparedSize : rng.nextInt (8 * preparedSize + 1);
            buffer.setSize (buffer.getNumChannels(), n, false, false, true);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, 0.5f * (rng.nextFloat() - 0.5f));

            s.setting.beforeBlock (s.p, block);

            // The first block may settle whatever the host's first call needs.
            if (block == 0)
            {
                s.p.processBlock (buffer, midi);
                continue;
            }

            AllocationCounter::Scope scope;
            s.p.processBlock (buffer, midi);
            const auto allocations = scope.allocations(), frees = scope.frees();
            ASSERT_EQ (allocations, 0u) << "length " << n;
            ASSERT_EQ (frees, 0u) << "length " << n;
        }
    }
}

TEST (LongBlocks, AnUnpreparedProcessorPutsOutSilence)
{
    // Nothing is sized before prepareToPlay; a host that processes anyway
    // (against the framework's rules) gets silence, and no write goes astray.
    const juce::AudioChannelSet layouts[] = { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() };
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    for (const auto& main : layouts)
    {
        for (const bool sideChain : { false, true })
        {
            SCOPED_TRACE (main.getDescription() + (sideChain ? ", side chain" : ""));
            BaseAudioProcessor p;
            setLayout (p, main, sideChain ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
            for (auto& c : p.compressors)
                *c.sidechainParam = sideChain;
            *p.oversamplingMasterParam = true;

            juce::MidiBuffer midi;
            for (const int n : { 0, 1, 512, 4096 })
            {
                auto buffer = makePinkNoise (p.getTotalNumInputChannels(), juce::jmax (1, n), seed + n);
                buffer.setSize (buffer.getNumChannels(), n, true, false, true);
                p.processBlock (buffer, midi);

                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    EXPECT_EQ (buffer.getMagnitude (ch, 0, n), 0.0f) << n;
            }

            for (auto& q : p.levelQueues)
                EXPECT_EQ (q.getNumReady(), 0);

            // Once prepared, it processes as usual.
            prepare (p, rate, 256);
            auto buffer = makePinkNoise (p.getTotalNumInputChannels(), 1024, seed);
            p.processBlock (buffer, midi);
            EXPECT_GT (buffer.getMagnitude (0, 512, 512), 0.01f);
        }
    }
}
