#include "engine/BaseAudioProcessor.h"
#include "support/PinkNoise.h"

#include <benchmark/benchmark.h>

#include <vector>

// Renders stereo 48 kHz audio through the processor in blocks of the size
// the benchmark's argument names (512 unless a row says otherwise) and reports
// samples per second and the real-time factor (realtime_x).
//
// Each block is copied from a long pre-made signal inside the timed region:
// pausing the timer around the copy costs more than a small block's
// processing and would swamp the rows for hosts at low latency.
namespace
{
constexpr double sampleRate = 48000.0;

enum class Setup
{
    defaults,
    compressing,
    compressingWithOverdrive,
    oversampled4x,
    oversampled8x,
    sideChain
};

void installOversamplers (BaseAudioProcessor& p, int stages, int blockSize)
{
    for (auto& c : p.compressors)
    {
        c.oversampler = SimpleCompressor::makeOversampler (stages);
        c.oversampledGainBuffer.setSize (2, (1 << stages) * blockSize);
        c.initOversampler (blockSize);
    }
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = stages == 2;
    *p.os8xMasterParam = stages == 3;
}

void render (benchmark::State& state, Setup setup)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BaseAudioProcessor p;
    const auto blockSize = (int) state.range (0);

    if (setup == Setup::sideChain)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        p.setBusesLayout (layout);
    }

    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);

    if (setup != Setup::defaults)
    {
        for (auto& c : p.compressors)
        {
            *c.thresholdParam = -30.0f;
            *c.ratioParam = c.ratioParam->choices.indexOf ("4");
            *c.shouldOverdriveParam = setup == Setup::compressingWithOverdrive;
            *c.driveParam = 6.0f;
            *c.sidechainParam = setup == Setup::sideChain;
        }
    }

    if (setup == Setup::oversampled4x)
        installOversamplers (p, 2, blockSize);
    if (setup == Setup::oversampled8x)
        installOversamplers (p, 3, blockSize);

    const auto channels = p.getTotalNumInputChannels();
    const auto source = makePinkNoise (channels, (int) sampleRate, 1);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom (ch, 0, source, ch, position, blockSize);
        position = (position + blockSize) % (source.getNumSamples() - blockSize);

        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE (render, defaults, Setup::defaults)->Arg (512)->Arg (32);
BENCHMARK_CAPTURE (render, every_band_compressing, Setup::compressing)->Arg (512)->Arg (64)->Arg (32);
BENCHMARK_CAPTURE (render, compressing_with_overdrive, Setup::compressingWithOverdrive)->Arg (512);
BENCHMARK_CAPTURE (render, oversampled_4x, Setup::oversampled4x)->Arg (512);
BENCHMARK_CAPTURE (render, oversampled_8x, Setup::oversampled8x)->Arg (512);
BENCHMARK_CAPTURE (render, side_chain_all_bands, Setup::sideChain)->Arg (512);
BENCHMARK_MAIN();
