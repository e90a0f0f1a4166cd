/*
 * Checks that a side chain wider than stereo acts like a stereo one. Two processors, one with an
 * LCR, 5.1 or 7.1 side chain and one with a stereo side chain, get the same pink noise on their
 * stereo main input and on the first two side-chain channels, and must put out bit-identical
 * audio. Every band listens to its side chain at a -40 dB threshold. When allocation counting is
 * available, blocks after the first must not allocate.
 */
#include "AllocationCounter.h"
#include "EngineTestSupport.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testsupport;

// Hosts may pick any side-chain layout (the processor accepts them all); one
// wider than stereo is heard by its first two channels, like a stereo one.

TEST (WideSideChain, IsHeardByItsFirstTwoChannels)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    for (const auto& wide : { juce::AudioChannelSet::createLCR(), juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create7point1() })
    {
        SCOPED_TRACE (wide.getDescription());
        BaseAudioProcessor withWide, withStereo;
        setLayout (withWide, juce::AudioChannelSet::stereo(), wide);
        setLayout (withStereo, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());

        for (auto* p : { &withWide, &withStereo })
        {
            prepare (*p, 48000.0, 512);
            for (auto& c : p->compressors)
            {
                *c.thresholdParam = -40.0f;
                *c.sidechainParam = true;
            }
        }

        // Two main channels, followed by every channel of the wide side chain.
        const auto input = makePinkNoise (2 + wide.size(), 48 * 512, seed);
        auto wideSignal = input;
        // The stereo processor gets only the first four channels: the main pair plus the side
        // chain's first two.
        juce::AudioBuffer<float> stereoSignal (4, input.getNumSamples());
        for (int ch = 0; ch < 4; ++ch)
            stereoSignal.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());

        juce::MidiBuffer midi;
        for (int start = 0; start < input.getNumSamples(); start += 512)
        {
            juce::AudioBuffer<float> a (wideSignal.getArrayOfWritePointers(), wideSignal.getNumChannels(), start, 512);
            juce::AudioBuffer<float> b (stereoSignal.getArrayOfWritePointers(), 4, start, 512);

            AllocationCounter::Scope scope;
            withWide.processBlock (a, midi);
            // The first block is left out of the allocation check.
            if (AllocationCounter::isAvailable() && start > 0)
            {
                ASSERT_EQ (scope.allocations(), 0u);
            }

            withStereo.processBlock (b, midi);
        }

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (wideSignal.getReadPointer (ch), stereoSignal.getReadPointer (ch), sizeof (float) * (size_t) input.getNumSamples()), 0);
        // A gain state below -1 shows compression really happens, so the equal outputs are not
        // just two untouched signals.
        EXPECT_LT (withWide.compressors[1].gainComputer.getState(), -1.0f); // the side chain drives it
    }
}
