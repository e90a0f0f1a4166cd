#pragma once

#include "KernelComparison.h"
#include "KernelSource.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

/** What the kernel comparisons share.

    Each hand-written kernel is timed beside the JUCE or libm code it replaces,
    on the same stereo 48 kHz pink noise in the same blocks (512 and 64 frames),
    so one run shows whether it still earns its place with the JUCE and the
    compiler at hand. Before timing, every run computes a stretch of output
    with both and compares it; what differs is counted in the `mismatches`
    counter and described in the label, so a kernel that no longer computes
    what it replaces cannot pass for a fast one unnoticed.

    items_per_second counts frames (one sample of each channel), and realtime_x
    is how many times faster than real time at 48 kHz that is.
*/
namespace KernelBench
{
inline void setRates (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}

/** The timed loop: process (block) on consecutive blocks of the source. */
template <typename Process>
void timeBlocks (benchmark::State& state, int blockSize, Process&& process)
{
    juce::ScopedNoDenormals noDenormals;
    Blocks blocks (blockSize);

    for (auto _ : state)
    {
        process (blocks.next());
        benchmark::ClobberMemory();
    }

    setRates (state, blockSize);
}

inline int blockSizeOf (const benchmark::State& state) { return (int) state.range (0); }

using Run = void (*) (benchmark::State&);

struct Variant
{
    const char* name;
    Run run;
};

/** Registers kernel/variant/blockSize for both block sizes, the variants of
    one size next to each other so the comparison reads down the output. */
inline bool add (const char* kernel, std::initializer_list<Variant> variants)
{
    for (const auto blockSize : { 512, 64 })
        for (const auto& v : variants)
            benchmark::RegisterBenchmark ((std::string (kernel) + "/" + v.name).c_str(), v.run)->Arg (blockSize);

    return true;
}
} // namespace KernelBench
