#include "engine/BaseAudioProcessor.h"
#include "support/StateBlocks.h"

#include <benchmark/benchmark.h>

// Restore time against the number of PARAM entries in a block that name no
// parameter. The argument is that number; the last case is the count that
// makes a 10 MB block. bytes_per_second staying flat across the cases means
// the time grows linearly with the block.
namespace
{
constexpr int tenMegabytes = 10 * 1024 * 1024;

juce::MemoryBlock save (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (juce::AudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

/** Restoring a block that carries the unknown entries. */
void restore_unknown_entries (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BaseAudioProcessor p;
    const auto block = StateBlocks::withUnknownEntries (save (p), (int) state.range (0));

    for (auto _ : state)
        restore (p, block);

    state.SetBytesProcessed (state.iterations() * (int64_t) block.getSize());
}

/** Restoring a clean block after one with the unknown entries was loaded:
        the entries the first restore left behind, if any, are in the tree. */
void clean_restore_after_unknown_entries (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BaseAudioProcessor p;
    const auto clean = save (p);
    const auto polluted = StateBlocks::withUnknownEntries (clean, (int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        restore (p, polluted);
        state.ResumeTiming();

        restore (p, clean);
    }

    state.SetBytesProcessed (state.iterations() * (int64_t) polluted.getSize());
}

void entryCounts (benchmark::internal::Benchmark* b)
{
    for (auto count : { 1000, 4000, 16000, StateBlocks::unknownEntriesForBytes (tenMegabytes) })
        b->Arg (count);
    b->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK (restore_unknown_entries)->Apply (entryCounts);
BENCHMARK (clean_restore_after_unknown_entries)->Apply (entryCounts);
