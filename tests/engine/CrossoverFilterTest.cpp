/*
 * Checks that CrossoverFilter and ThreeBandSplitter give bit-identical output to the framework's
 * Linkwitz-Riley filters over long random signals. The signals are cut into blocks of random
 * length, and the cutoffs are redrawn before every block. Every random draw comes from one
 * generator seeded by testSeed(), and the seed is traced so a failure can be replayed. The helpers
 * in the anonymous namespace supply the signal, the block lengths and the cutoffs; each test feeds
 * the same values to both implementations and compares every sample.
 */
#include "engine/CrossoverFilter.h"
#include "engine/ThreeBandSplitter.h"
#include "support/FloatBits.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <vector>

// CrossoverFilter and ThreeBandSplitter stand in for juce::dsp::LinkwitzRileyFilter
// and the filter-by-filter band split; they must produce the same bits.
namespace
{
using JuceFilter = juce::dsp::LinkwitzRileyFilter<float>;
using Type = juce::dsp::LinkwitzRileyFilterType;

/** Random signal: noise bursts at random levels, and stretches that decay
        to silence so the states pass through the snap-to-zero threshold. */
juce::AudioBuffer<float> testSignal (juce::Random& rng, int numChannels, int numSamples)
{
    // Each channel gets its own level sequence, but all draws share one rng, so the order of the
    // loops is part of what a seed reproduces.
    juce::AudioBuffer<float> b (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto level = 1.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            // Sample 0 also hits this branch, so the initial 1.0 level is replaced at once. Half
            // the time the new level is 10^(-6u), which is between 1 and 1e-6 (0 to -120 dB).
            // Otherwise it is 0, which leaves the filter states to decay on their own.
            if (i % 2000 == 0)
                level = rng.nextBool() ? std::pow (10.0f, -rng.nextFloat() * 6.0f) : 0.0f;
            b.setSample (ch, i, level * (rng.nextFloat() * 2.0f - 1.0f));
        }
    }
    return b;
}

/** Block lengths including the awkward ones: 0 and shorter than the split's pipeline. */
int nextBlockLength (juce::Random& rng)
{
    // Each of the ten entries is equally likely. With 0 and 1 to 7 making up eight of them, most
    // blocks are tiny.
    static const int lengths[] = { 0, 1, 2, 3, 4, 5, 7, 64, 480, 512 };
    return lengths[rng.nextInt ((int) std::size (lengths))];
}

// The offset keeps every cutoff at 20 Hz or above. At 48 kHz the top is 0.48 * 48000 = 23040 Hz,
// below the 24000 Hz Nyquist frequency.
float randomCutoff (juce::Random& rng, double sampleRate)
{
    // Up to the processor's bound just below Nyquist.
    return 20.0f + rng.nextFloat() * (float) (0.48 * sampleRate - 20.0);
}
} // namespace

TEST (CrossoverFilter, SameBitsAsTheFrameworkFilterForEveryType)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    for (auto type : { Type::lowpass, Type::highpass, Type::allpass })
        for (double sampleRate : { 32000.0, 48000.0, 96000.0 })
            for (int numChannels : { 1, 2 })
            {
                // The loops cover 3 types x 3 rates x 2 channel counts = 18 fresh filter pairs.
                // The rng keeps running across all of them.
                SCOPED_TRACE ("type " + std::to_string ((int) type) + ", rate " + std::to_string (sampleRate) + ", channels " + std::to_string (numChannels));
                // The spec always declares 512 samples and 2 channels. Blocks never exceed 512,
                // and mono runs use fewer channels than the spec allows.
                const juce::dsp::ProcessSpec spec { sampleRate, 512, 2 };
                JuceFilter reference;
                CrossoverFilter filter;
                reference.setType (type);
                filter.setType (type);
                reference.prepare (spec);
                filter.prepare (spec);

                const auto signal = testSignal (rng, numChannels, 20000);
                juce::AudioBuffer<float> expected (signal), actual (signal);
                // With 20000 samples, blocks that start at 17000 or later go through processSample
                // instead of process, so both entry points carry the same state forward.
                int perSampleFrom = signal.getNumSamples() - 3000;

                for (int start = 0; start < signal.getNumSamples();)
                {
                    // The cutoff changes before every block, including zero-length ones. Setting
                    // it twice with no samples in between is exercised as well.
                    const auto cutoff = randomCutoff (rng, sampleRate);
                    reference.setCutoffFrequency (cutoff);
                    filter.setCutoffFrequency (cutoff);
                    // This confirms that whatever the setter stores, such as a clamp or a
                    // rounding, is the same in both before any samples depend on it.
                    ASSERT_EQ (filter.getCutoffFrequency(), reference.getCutoffFrequency());

                    // The last block is clipped to the samples that remain. A draw of 0 leaves
                    // start unchanged, and the loop simply draws again.
                    const auto n = juce::jmin (nextBlockLength (rng), signal.getNumSamples() - start);
                    if (start >= perSampleFrom)
                    {
                        // The single-sample entry point as well.
                        for (int ch = 0; ch < numChannels; ++ch)
                            for (int i = start; i < start + n; ++i)
                            {
                                // Samples go through one channel at a time across the whole block.
                                // This works because each channel keeps its own state.
                                expected.setSample (ch, i, reference.processSample (ch, expected.getSample (ch, i)));
                                actual.setSample (ch, i, filter.processSample (ch, actual.getSample (ch, i)));
                            }
                    }
                    else
                    {
                        auto e = juce::dsp::AudioBlock<float> (expected).getSubBlock ((size_t) start, (size_t) n);
                        auto a = juce::dsp::AudioBlock<float> (actual).getSubBlock ((size_t) start, (size_t) n);
                        reference.process (juce::dsp::ProcessContextReplacing<float> (e));
                        filter.process (juce::dsp::ProcessContextReplacing<float> (a));
                    }
                    start += n;
                }

                // The comparison happens only after the whole signal, so a difference that appears
                // early and then dies out would still fail here.
                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < signal.getNumSamples(); ++i)
                        ASSERT_EQ (bitsOf (actual.getSample (ch, i)), bitsOf (expected.getSample (ch, i)))
                            << "channel " << ch << ", sample " << i;
            }
}

TEST (ThreeBandSplitter, SameBitsAsTheFiltersOneAfterAnother)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    struct Case
    {
        int numChannels;
        bool pairsShareCutoffs; // false: LP1/HP1 and LP2/HP2 at different cutoffs
        // Only the stereo case with shared cutoffs is expected to take the one-pass path. Mono and
        // split cutoffs must report false and still give the same bits.
        bool expectOnePass;
    };

    const Case cases[] = {
        { 2, true, true },
        { 1, true, false },
        { 2, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("channels " + std::to_string (c.numChannels) + (c.pairsShareCutoffs ? ", pairs share cutoffs" : ", pairs apart"));
        const double sampleRate = 44100.0;
        const juce::dsp::ProcessSpec spec { sampleRate, 512, 2 };

        JuceFilter rLP1, rAP2, rHP1, rLP2, rHP2;
        CrossoverFilter LP1, AP2, HP1, LP2, HP2;
        for (auto* f : { &rLP1, &rLP2 })
            f->setType (Type::lowpass);
        for (auto* f : { &rHP1, &rHP2 })
            f->setType (Type::highpass);
        rAP2.setType (Type::allpass);
        for (auto* f : { &LP1, &LP2 })
            f->setType (Type::lowpass);
        for (auto* f : { &HP1, &HP2 })
            f->setType (Type::highpass);
        AP2.setType (Type::allpass);
        for (auto* f : { &rLP1, &rAP2, &rHP1, &rLP2, &rHP2 })
            f->prepare (spec);
        for (auto* f : { &LP1, &AP2, &HP1, &LP2, &HP2 })
            f->prepare (spec);

        // The bands start at 2 x 512, and split is expected to resize them to the block's own
        // shape (checked at 222-223).
        std::array<juce::AudioBuffer<float>, 3> bands, expectedBands;
        for (auto& b : bands)
            b.setSize (2, 512);
        for (auto& b : expectedBands)
            b.setSize (2, 512);

        const auto signal = testSignal (rng, c.numChannels, 30000);

        for (int start = 0; start < signal.getNumSamples();)
        {
            auto f1 = randomCutoff (rng, sampleRate);
            auto f2 = randomCutoff (rng, sampleRate);
            // Only the highpass cutoffs get the offset. For example, f1 = 1000 gives LP1 at 1000
            // Hz and HP1 at 1010 Hz.
            const auto other = c.pairsShareCutoffs ? 0.0f : 10.0f;
            rLP1.setCutoffFrequency (f1);
            LP1.setCutoffFrequency (f1);
            rHP1.setCutoffFrequency (f1 + other);
            HP1.setCutoffFrequency (f1 + other);
            for (auto* f : { &rAP2, &rLP2 })
                f->setCutoffFrequency (f2);
            for (auto* f : { &AP2, &LP2 })
                f->setCutoffFrequency (f2);
            rHP2.setCutoffFrequency (f2 + other);
            HP2.setCutoffFrequency (f2 + other);

            const auto n = juce::jmin (nextBlockLength (rng), signal.getNumSamples() - start);
            // A new buffer is built for every block, so a zero-length block yields a buffer with
            // no samples.
            juce::AudioBuffer<float> block (c.numChannels, n);
            for (int ch = 0; ch < c.numChannels; ++ch)
                block.copyFrom (ch, 0, signal, ch, start, n);

            // The reference: the framework's filters one after another.
            expectedBands[0].makeCopyOf (block, true);
            // makeCopyOf with the second argument true keeps the earlier allocation when the size
            // shrinks. The reference buffers therefore match the block's shape exactly.
            expectedBands[1].makeCopyOf (block, true);
            // The low band goes through LP1 and then AP2. The mid band goes through HP1 and then
            // LP2.
            juce::dsp::AudioBlock<float> low (expectedBands[0]), mid (expectedBands[1]);
            rLP1.process (juce::dsp::ProcessContextReplacing<float> (low));
            rAP2.process (juce::dsp::ProcessContextReplacing<float> (low));
            rHP1.process (juce::dsp::ProcessContextReplacing<float> (mid));
            // This copy must sit between HP1 and LP2. The high band is HP1's output followed by
            // HP2, so copying after LP2 would give it the wrong input.
            expectedBands[2].makeCopyOf (expectedBands[1], true);
            juce::dsp::AudioBlock<float> high (expectedBands[2]);
            rLP2.process (juce::dsp::ProcessContextReplacing<float> (mid));
            rHP2.process (juce::dsp::ProcessContextReplacing<float> (high));

            const ThreeBandSplitter::Filters filters { LP1, AP2, HP1, LP2, HP2 };
            // The one-pass check is asserted on every block, zero-length ones included, so the
            // chosen path cannot vary with block length.
            ASSERT_EQ (ThreeBandSplitter::canSplitInOnePass (block, filters), c.expectOnePass);
            ThreeBandSplitter::split (block, filters, bands);

            for (int b = 0; b < 3; ++b)
            {
                ASSERT_EQ (bands[(size_t) b].getNumChannels(), c.numChannels);
                ASSERT_EQ (bands[(size_t) b].getNumSamples(), n);
                for (int ch = 0; ch < c.numChannels; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ (bitsOf (bands[(size_t) b].getSample (ch, i)), bitsOf (expectedBands[(size_t) b].getSample (ch, i)))
                            << "band " << b << ", channel " << ch << ", sample " << start + i;
            }
            start += n;
        }
    }
}
