#include "engine/BaseAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    void defaults (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        BaseAudioProcessor p;
        p.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random rng (1);
        for (auto s : state)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, rng.nextFloat() - 0.5f);
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        state.SetItemsProcessed (state.iterations() * 512);
        state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * 512 / 48000.0, benchmark::Counter::kIsRate);
    }
} // namespace

BENCHMARK (defaults);
BENCHMARK_MAIN();
