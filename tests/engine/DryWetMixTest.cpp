/*
 * Runs 20 fresh pairs of mixers through 200 blocks each, drawing every change from one seeded rng.
 * The mix, the latency, the channel count, the block length and how the dry input is pushed all
 * vary between blocks. Both mixers get each setting and the same dry and wet samples, and every
 * output sample is compared bit for bit.
 */
#include "engine/DryWetMix.h"
#include "engine/SimpleCompressor.h"
#include "support/FloatBits.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

// DryWetMix stands in for juce::dsp::DryWetMixer<float>; it must produce the
// same bits, whatever the sequence of latencies, mixes and block shapes.
TEST (DryWetMix, SameBitsAsTheFrameworkMixer)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    // The oversamplers' own latencies, whole samples (0 and the maximum
    // included) and arbitrary fractions.
    std::vector<float> latencies { 0.0f, 1.0f, 2.0f, 19.0f, 20.0f, 0.3f, 0.7f, 19.5f };
    // These are the latencies reported by the oversamplers for one to three stages, so the values
    // the processor really uses are covered.
    for (int stages = 1; stages <= 3; ++stages)
        latencies.push_back (SimpleCompressor::makeOversampler (stages)->getLatencyInSamples());

    constexpr int maxBlock = 480;
    const juce::dsp::ProcessSpec spec { 48000.0, (juce::uint32) maxBlock, 2 };

    for (int run = 0; run < 20; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run));
        // Both mixers are built with 20 as their argument. Every latency drawn below is at most
        // 20.
        juce::dsp::DryWetMixer<float> reference (20);
        DryWetMix mixer (20);
        reference.prepare (spec);
        mixer.prepare (spec);

        for (int block = 0; block < 200; ++block)
        {
            if (rng.nextInt (8) == 0)
            {
                // Half the time the mix is exactly 0 or 1, which tests the ends of the range.
                // Otherwise it is a random fraction.
                const auto mix = rng.nextBool() ? (float) rng.nextInt (2) : rng.nextFloat();
                reference.setWetMixProportion (mix);
                mixer.setWetMixProportion (mix);
            }

            if (rng.nextInt (6) == 0)
            {
                // One draw in four is a free fraction in [0, 20). The rest come from the list.
                const auto latency = rng.nextInt (4) == 0 ? rng.nextFloat() * 20.0f : latencies[(size_t) rng.nextInt ((int) latencies.size())];
                reference.setWetLatency (latency);
                mixer.setWetLatency (latency);
            }

            const int numChannels = rng.nextInt (10) == 0 ? 1 : 2;
            // One block in four is short, 0 to 24 samples. Otherwise blocks run from 0 up to
            // maxBlock, never past the prepared size.
            const int n = rng.nextInt (4) == 0 ? rng.nextInt (25) : rng.nextInt (maxBlock + 1);
            juce::AudioBuffer<float> dry (numChannels, n), expected (numChannels, n);
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    dry.setSample (ch, i, rng.nextFloat() * 2.0f - 1.0f);
                    expected.setSample (ch, i, rng.nextFloat() * 2.0f - 1.0f);
                }
            // The wet input starts as a copy of expected, so both mixers mix identical wet
            // samples.
            juce::AudioBuffer<float> actual (expected);

            // Sometimes in two pushes, as the framework mixer allows.
            const auto firstPush = rng.nextBool() ? n : rng.nextInt (n + 1);
            juce::dsp::AudioBlock<const float> dryBlock (dry);
            // When firstPush equals n, the second push is empty, so an empty push is tested too.
            for (auto [start, length] : { std::pair { 0, firstPush }, std::pair { firstPush, n - firstPush } })
            {
                reference.pushDrySamples (dryBlock.getSubBlock ((size_t) start, (size_t) length));
                mixer.pushDrySamples (dryBlock.getSubBlock ((size_t) start, (size_t) length));
            }

            reference.mixWetSamples (juce::dsp::AudioBlock<float> (expected));
            mixer.mixWetSamples (juce::dsp::AudioBlock<float> (actual));

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (bitsOf (actual.getSample (ch, i)), bitsOf (expected.getSample (ch, i)))
                        << "block " << block << ", channel " << ch << ", sample " << i;
        }
    }
}
