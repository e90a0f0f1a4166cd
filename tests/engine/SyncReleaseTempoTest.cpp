#include "EngineTestSupport.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace testsupport;

// Sync Release takes the release from the host's tempo. A tempo of 0, below 0
// or not finite is no tempo: the release stays what it was, exactly as when
// the play head gives none.

namespace
{
constexpr double rate = 48000.0;

const double unusableTempos[] = {
    0.0,
    -0.0,
    -120.0,
    -std::numeric_limits<double>::min(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::max(), // beyond a float
    std::numeric_limits<double>::min(), // 0 as a float
    1.0e-40,                            // a beat longer than any float
};
} // namespace

TEST (SyncReleaseTempo, UnusableTempoKeepsThePreviousRelease)
{
    BaseAudioProcessor p;
    auto& c = p.compressors[0];
    c.prepare ({ rate, 512, 2 });
    *c.syncReleaseParam = true;

    TempoPlayHead head;

    for (const auto tempo : unusableTempos)
    {
        SCOPED_TRACE (tempo);
        head.bpm = 120.0;
        setChoice (c.syncChoicesParam, "16");
        c.updateCompressorSettings (&head);
        ASSERT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.5f);
        const auto coefficient = c.gainComputer.getReleaseCoefficient();

        head.bpm = tempo;
        setChoice (c.syncChoicesParam, "0.5");
        c.updateCompressorSettings (&head);
        EXPECT_EQ (c.gainComputer.getReleaseTime(), 0.5f);
        EXPECT_EQ (c.gainComputer.getReleaseCoefficient(), coefficient);
    }

    // Usable tempos, slow and fast ones included, set it: a beat of 60000 /
    // tempo ms, times the entry / 16.
    const struct
    {
        double tempo;
        const char* entry;
        float seconds;
    } usable[] = { { 120.0, "16", 0.5f }, { 60.0, "8", 0.5f }, { 1.0, "16", 60.0f }, { 0.5, "1", 7.5f }, { 999.0, "0.5", 0.0018768769f } };

    for (const auto& u : usable)
    {
        SCOPED_TRACE (u.tempo);
        head.bpm = u.tempo;
        setChoice (c.syncChoicesParam, u.entry);
        c.updateCompressorSettings (&head);
        EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), u.seconds);
    }
}

TEST (SyncReleaseTempo, UnusableTempoSoundsLikeNoTempo)
{
    // Loud, then quiet: the bands release by the tempo-synced time. With an
    // unusable tempo the processor must put out, bit for bit, what it puts
    // out without any tempo, and the gain reduction must come back.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    auto programme = makePinkNoise (2, 96000, seed);
    for (int ch = 0; ch < 2; ++ch)
        programme.applyGain (ch, 24000, 72000, 0.02f);

    auto render = [&] (std::optional<double> bpm, float* lastReduction)
    {
        BaseAudioProcessor p;
        TempoPlayHead head;
        head.bpm = bpm;
        p.setPlayHead (&head);
        prepare (p, rate, 512);
        for (auto& c : p.compressors)
        {
            *c.thresholdParam = -40.0f;
            *c.syncReleaseParam = true;
        }

        auto out = programme;
        juce::MidiBuffer midi;
        for (int start = 0; start < out.getNumSamples(); start += 512)
        {
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, start, juce::jmin (512, out.getNumSamples() - start));
            p.processBlock (view, midi);
        }

        *lastReduction = p.compressors[1].gainComputer.gainReduction.load();
        return out;
    };

    float reduction = 0.0f;
    const auto noTempo = render (std::nullopt, &reduction);
    EXPECT_GT (reduction, -1.0f);

    for (const auto tempo : unusableTempos)
    {
        SCOPED_TRACE (tempo);
        const auto out = render (tempo, &reduction);
        EXPECT_GT (reduction, -1.0f); // released, not stuck
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (out.getReadPointer (ch), noTempo.getReadPointer (ch), sizeof (float) * (size_t) out.getNumSamples()), 0);
    }
}
