/*
 * Loads the built plug-in through a host at 48 kHz with 512-sample blocks and checks its audio. At
 * default settings, a -20 dBFS 1 kHz sine must come out at its level. With low thresholds and
 * ratio 4 on every band, pink noise must come out at least 6 dB quieter. render passes a stereo
 * signal block by block through a buffer sized for all the plug-in's channels, and each output is
 * checked for non-finite samples.
 */
#include "support/HostedPlugin.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** Runs a whole stereo signal through the hosted plug-in, block by block. */
void render (juce::AudioPluginInstance& p, juce::AudioBuffer<float>& signal)
{
    // Sized for the larger of the input and output channel counts; it is cleared each block, so
    // channels past the first two carry silence.
    const auto channels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    // Copies whole blocks only, so the signal length must be a multiple of blockSize; both tests
    // use 48 or 96 blocks.
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        block.clear();
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, signal, ch, start, blockSize);
        p.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            signal.copyFrom (ch, start, block, ch, 0, blockSize);
    }
}

void processSilentBlock (juce::AudioPluginInstance& p)
{
    juce::AudioBuffer<float> block (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize);
    block.clear();
    juce::MidiBuffer midi;
    p.processBlock (block, midi);
}

double rms (const juce::AudioBuffer<float>& b, int start)
{
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = start; i < b.getNumSamples(); ++i)
            sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
    // Mean square over both channels from start to the end: for 49152 samples and start 12288, it
    // divides by 2 × 36864.
    return std::sqrt (sum / (2.0 * (b.getNumSamples() - start)));
}

void expectAllFinite (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (b.getSample (ch, i))) << ch << ", " << i;
}
} // namespace

class HostedAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A null plug-in fails the test here, and TearDown then skips releaseResources.
        plugin = HostedPlugin::load (rate, blockSize);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, blockSize);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (HostedAudioTest, DefaultsPassASineAtItsLevel)
{
    // -20 dBFS at 1 kHz; the defaults (threshold 0 dB) do not compress it, and
    // the crossover sums to an all-pass, so its level survives the 20 ms fade-in.
    juce::AudioBuffer<float> signal (2, 48 * blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            signal.setSample (ch, i, 0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate));

    render (*plugin, signal);
    expectAllFinite (signal);

    // Measures only the second half, well past the fade-in.
    const auto tail = signal.getNumSamples() / 2;
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto outDb = juce::Decibels::gainToDecibels (signal.getMagnitude (ch, tail, signal.getNumSamples() - tail));
        EXPECT_NEAR (outDb, -20.0f, 0.1f) << ch;
    }
}

TEST_F (HostedAudioTest, LowThresholdsCompressPinkNoise)
{
    const auto seed = testSeed();
    SCOPED_TRACE (seed);

    const auto input = makePinkNoise (2, 96 * blockSize, seed);

    for (auto band : { " Low Band", " Mid Band", " High Band" })
    {
        auto* threshold = HostedPlugin::parameter (*plugin, juce::String ("Threshold") + band);
        auto* ratio = HostedPlugin::parameter (*plugin, juce::String ("Ratio") + band);
        ASSERT_NE (threshold, nullptr);
        ASSERT_NE (ratio, nullptr);
        threshold->setValueNotifyingHost (0.5f); // -30 dB of -60..0
        ratio->setValueNotifyingHost (0.75f);    // "4", the fourth of five entries
    }
    processSilentBlock (*plugin);
    // Confirms that the normalised values chosen above show as ratio "4" and a -30 dB threshold
    // after a block has been processed.
    EXPECT_EQ (HostedPlugin::parameter (*plugin, "Ratio Mid Band")->getCurrentValueAsText(), "4");
    EXPECT_EQ (HostedPlugin::parameter (*plugin, "Threshold Mid Band")->getCurrentValueAsText().getFloatValue(), -30.0f);

    auto output = input;
    render (*plugin, output);
    expectAllFinite (output);

    // The first quarter is left out of both measurements.
    const auto start = output.getNumSamples() / 4;
    const auto inDb = juce::Decibels::gainToDecibels ((float) rms (input, start));
    const auto outDb = juce::Decibels::gainToDecibels ((float) rms (output, start));
    EXPECT_LT (outDb, inDb - 6.0f) << "in " << inDb << " dB, out " << outDb << " dB";
}
