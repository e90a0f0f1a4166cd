/*
 * Feeds two processors the same sine blocks, except that at two blocks one gets a bad sample where
 * the other gets a zero, then ticks both editors by hand and compares what they leave on screen
 * after each block. shownValues gathers the meter, needle, band-level, automatic gain and smoother
 * values in a fixed order, so the two lists line up index for index. tick drives the editor's
 * timer and then each bar and needle timer, in the same order for both editors. The test seed
 * picks where the bad samples land and is reported with any failure.
 */
#include "EditorFixture.h"
#include "support/TestSeed.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// A bad sample from the host must not reach the meters and needles either:
// the editor shows, tick for tick, what it shows when those samples were 0.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Everything the metering tick and the widgets' own timers leave on screen. */
std::vector<float> shownValues (BaseAudioProcessor& p, BaseAudioProcessorEditor& e)
{
    std::vector<float> v;

    // Each meter adds its left bar and then its right bar, each as level then peak, so these loops
    // add eight values.
    for (auto* meter : { &e.inputMeter, &e.outputMeter })
        for (auto* bar : { &meter->leftBar, &meter->rightBar })
            v.insert (v.end(), { bar->level, bar->peakLevel });

    for (auto* band : { &e.lowBand, &e.midBand, &e.highBand })
    {
        const auto& bar = band->bandLevelMeter.bar;
        const auto& needle = band->vuMeter.needle;
        // Five values per band and three bands, so fifteen values follow the meters.
        v.insert (v.end(), { bar.level, bar.peakLevel, needle.reductionLevel, needle.peakReduction, band->autoMakeupDb });
    }

    for (auto level : e.frequencyVisualizer.bandLevels)
        v.push_back (level);

    // The processor's smoothers are compared as well, so a bad sample left in processor state
    // still fails even if no widget shows it yet.
    for (auto& s : p.meterSmoothers)
        v.push_back (s.getCurrentValue());

    return v;
}

/** One metering tick, with the widgets' own timers ticking alongside. */
void tick (BaseAudioProcessorEditor& e)
{
    // The editor's tick runs before the widgets' timers, and both editors get the same order.
    e.timerCallback();

    for (auto* meter : { &e.inputMeter, &e.outputMeter })
        for (auto* bar : { &meter->leftBar, &meter->rightBar })
            bar->timerCallback();

    for (auto* band : { &e.lowBand, &e.midBand, &e.highBand })
    {
        band->bandLevelMeter.bar.timerCallback();
        band->vuMeter.needle.timerCallback();
    }
}
} // namespace

class EditorNonFiniteMetering : public EditorFixture
{
};

TEST_F (EditorNonFiniteMetering, MetersAndNeedlesShowWhatSilenceWouldHaveShown)
{
    // The last value is finite, so a huge finite sample must also leave exactly what a zero
    // leaves.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::max() };

    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    for (const auto value : bad)
    {
        SCOPED_TRACE (value);

        // One processor gets the bad samples, the other zeros in their place.
        BaseAudioProcessor processorWithBad, reference;
        for (auto* p : { &processorWithBad, &reference })
        {
            p->prepareToPlay (sampleRate, blockSize);
            // A 0.5 sine peaks near -6 dBFS, well above -30 dB, so the reduction needles have
            // values to compare.
            for (auto& c : p->compressors)
                *c.thresholdParam = -30.0f; // the needles move
        }

        BaseAudioProcessorEditor editorWithBad (processorWithBad, settingsFolder);
        BaseAudioProcessorEditor referenceEditor (reference, settingsFolder);
        // With the editors' own timers stopped, a timer firing between blocks cannot put one
        // editor a tick ahead of the other.
        editorWithBad.stopTimer(); // only the ticks the test makes
        referenceEditor.stopTimer();

        juce::MidiBuffer midi;
        juce::Random rng (seed);

        for (int block = 0; block < 60; ++block)
        {
            // The phase runs on across blocks because the index is block * blockSize + i; the
            // second channel runs at twice the first one's rate.
            juce::AudioBuffer<float> withBad (2, blockSize), withZeros (2, blockSize);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    withBad.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (block * blockSize + i) * (float) (ch + 1)));
            // The copy is made before injection, so the two buffers differ only at the injected
            // samples.
            withZeros.makeCopyOf (withBad);

            // Only blocks 4 and 5 are spoiled; the 54 blocks after them check that peaks, needles
            // and smoothers recover just as the zero-fed ones do.
            if (block == 4 || block == 5)
            {
                for (int ch = 0; ch < 2; ++ch)
                {
                    // One index per channel is drawn once and used for both buffers, so the bad
                    // value and its zero sit at the same position.
                    const auto i = rng.nextInt (blockSize);
                    withBad.setSample (ch, i, value);
                    withZeros.setSample (ch, i, 0.0f);
                }
            }

            processorWithBad.processBlock (withBad, midi);
            reference.processBlock (withZeros, midi);
            tick (editorWithBad);
            tick (referenceEditor);

            const auto shown = shownValues (processorWithBad, editorWithBad);
            const auto expected = shownValues (reference, referenceEditor);
            ASSERT_EQ (shown.size(), expected.size());
            for (size_t k = 0; k < shown.size(); ++k)
            {
                ASSERT_TRUE (std::isfinite (shown[k])) << "block " << block << ", value " << k;
                // Exact equality: the bad sample must leave bit-identical values, not merely close
                // ones.
                ASSERT_EQ (shown[k], expected[k]) << "block " << block << ", value " << k;
            }
        }
    }
}
