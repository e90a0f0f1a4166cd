#include "engine/LevelSlots.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace testsupport;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Whole periods in one block, so one block's DFT reads each tone exactly:
// one tone well inside each band (crossovers at 500 Hz and 2 kHz).
constexpr std::array<double, 3> bandTones { 93.75, 937.5, 7500.0 };

double amplitudeIn (const juce::AudioBuffer<float>& block, double hz)
{
    return toneAmplitude (block.getReadPointer (0), block.getNumSamples(), hz, rate);
}
} // namespace

TEST (LevelSlots, OrdersAreTheFixedOnes)
{
    // The slot numbers are part of what the editor and the processor agree on.
    EXPECT_EQ (LevelQueueSlot::input, 0u);
    EXPECT_EQ (LevelQueueSlot::output, 1u);
    EXPECT_EQ (LevelQueueSlot::lowBand, 2u);
    EXPECT_EQ (LevelQueueSlot::sideChainLow, 5u);
    EXPECT_EQ (LevelQueueSlot::count, 8u);

    EXPECT_EQ (MeterSlot::sideChainLow, 0u);
    EXPECT_EQ (MeterSlot::lowBand, 3u);
    EXPECT_EQ (MeterSlot::inputLeft, 6u);
    EXPECT_EQ (MeterSlot::outputLeft, 8u);
    EXPECT_EQ (MeterSlot::outputRight, 9u);
    EXPECT_EQ (MeterSlot::count, 10u);
}

TEST (LevelSlots, BandHelpersPickLowMidHigh)
{
    using Q = LevelQueueSlot::Slot;
    using M = MeterSlot::Slot;
    const Q queueBands[] { LevelQueueSlot::lowBand, LevelQueueSlot::midBand, LevelQueueSlot::highBand };
    const Q queueSideChain[] { LevelQueueSlot::sideChainLow, LevelQueueSlot::sideChainMid, LevelQueueSlot::sideChainHigh };
    const M meterBands[] { MeterSlot::lowBand, MeterSlot::midBand, MeterSlot::highBand };
    const M meterSideChain[] { MeterSlot::sideChainLow, MeterSlot::sideChainMid, MeterSlot::sideChainHigh };

    for (int b = 0; b < 3; ++b)
    {
        SCOPED_TRACE (b);
        EXPECT_EQ (LevelQueueSlot::band (b), queueBands[b]);
        EXPECT_EQ (LevelQueueSlot::sideChainBand (b), queueSideChain[b]);
        EXPECT_EQ (MeterSlot::band (b), meterBands[b]);
        EXPECT_EQ (MeterSlot::sideChainBand (b), meterSideChain[b]);
        EXPECT_TRUE (MeterSlot::showsABand (MeterSlot::band (b)));
        EXPECT_TRUE (MeterSlot::showsABand (MeterSlot::sideChainBand (b)));
    }

    for (auto slot : { MeterSlot::inputLeft, MeterSlot::inputRight, MeterSlot::outputLeft, MeterSlot::outputRight })
        EXPECT_FALSE (MeterSlot::showsABand (slot)) << slot;
}

TEST (LevelSlots, EachQueueCarriesTheSignalItsSlotNames)
{
    // Master In and Master Out at -6 dB tell the input from the output; the
    // master bypass keeps the compressors out of the levels. The side chain
    // plays a tone in another band than the main signal's.
    const float gain = juce::Decibels::decibelsToGain (-6.0f);
    constexpr float mainAmplitude = 0.8f, sideChainAmplitude = 0.4f;

    for (int band = 0; band < 3; ++band)
    {
        const int sideChainBand = (band + 1) % 3;
        SCOPED_TRACE ("main tone in band " + std::to_string (band) + ", side chain in band " + std::to_string (sideChainBand));

        BaseAudioProcessor p;
        setLayout (p, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
        prepare (p, rate, blockSize);
        *p.masterInParam = -6.0f;
        *p.masterOutParam = -6.0f;
        *p.masterBypassParam = true;
        for (auto& c : p.compressors)
            *c.sidechainParam = true;

        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::MidiBuffer midi;
        std::array<juce::AudioBuffer<float>, LevelQueueSlot::count> pulled;

        // Long enough for the gain ramps and the filters to settle; the
        // queues are read before the last block, so they hold that block.
        for (int block = 0; block < 40; ++block)
        {
            if (block == 39)
                for (size_t q = 0; q < LevelQueueSlot::count; ++q)
                    p.levelQueues[q].pull (pulled[q]);

            for (int n = 0; n < blockSize; ++n)
            {
                const auto phase = juce::MathConstants<double>::twoPi * n / rate;
                const auto main = mainAmplitude * (float) std::sin (phase * bandTones[(size_t) band]);
                const auto side = sideChainAmplitude * (float) std::sin (phase * bandTones[(size_t) sideChainBand]);
                buffer.setSample (0, n, main);
                buffer.setSample (1, n, main);
                buffer.setSample (2, n, side);
                buffer.setSample (3, n, side);
            }
            p.processBlock (buffer, midi);
        }

        for (size_t q = 0; q < LevelQueueSlot::count; ++q)
            ASSERT_TRUE (p.levelQueues[q].pull (pulled[q])) << "queue " << q;

        const auto mainHz = bandTones[(size_t) band];
        const auto sideHz = bandTones[(size_t) sideChainBand];

        EXPECT_NEAR (amplitudeIn (pulled[LevelQueueSlot::input], mainHz), mainAmplitude * gain, 1.0e-3);
        EXPECT_NEAR (amplitudeIn (pulled[LevelQueueSlot::output], mainHz), mainAmplitude * gain * gain, 1.0e-3);

        // Each band keeps most of its own tone (the crossovers take up to about
        // 12 % off a tone one octave inside them) and little of the others.
        for (int b = 0; b < 3; ++b)
        {
            const auto mainShare = amplitudeIn (pulled[LevelQueueSlot::band (b)], mainHz) / (mainAmplitude * gain);
            const auto sideShare = amplitudeIn (pulled[LevelQueueSlot::sideChainBand (b)], sideHz) / sideChainAmplitude;

            if (b == band)
                EXPECT_GT (mainShare, 0.85) << "band " << b;
            else
                EXPECT_LT (mainShare, 0.1) << "band " << b;

            if (b == sideChainBand)
                EXPECT_GT (sideShare, 0.85) << "side-chain band " << b;
            else
                EXPECT_LT (sideShare, 0.1) << "side-chain band " << b;
        }
    }
}
