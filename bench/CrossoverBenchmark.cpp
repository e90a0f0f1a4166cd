/*
 * Benchmarks the crossover filter and the three-band split beside JUCE's Linkwitz-Riley filters on
 * the shared pink-noise blocks. Each run first feeds verifiedFrames of input through both and
 * counts the samples that differ to the bit. It then times only the variant its template argument
 * picks, with filter state carried over from the checked stretch. The namespace-scope `registered`
 * initializer calls add, which registers every row for both block sizes before the benchmarks run.
 */
#include "KernelBench.h"

#include "engine/ThreeBandSplitter.h"

#include <array>

// The crossover filter against juce::dsp::LinkwitzRileyFilter<float>, and the
// one-pass band split against the same five filters run one after another,
// ours and JUCE's, at the crossovers' default cutoffs.
namespace
{
using namespace KernelBench;
using JuceFilter = juce::dsp::LinkwitzRileyFilter<float>;
using Type = juce::dsp::LinkwitzRileyFilterType;

constexpr float lowMidCutoff = 500.0f;
constexpr float midHighCutoff = 2000.0f;

template <typename Filter>
void prepare (Filter& filter, Type type, float cutoff, int blockSize)
{
    // Both filter kinds get the same calls in the same order, so a difference in output comes from
    // the filters and not from their setup.
    filter.setType (type);
    filter.prepare (spec (blockSize));
    filter.setCutoffFrequency (cutoff);
}

template <typename Filter>
void filterBlock (Filter& filter, const juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out)
{
    juce::dsp::AudioBlock<float> outBlock (out);
    // The input refers to the source's own samples, so the filter writes to a separate output;
    // processing in place would change the signal the other filter and later blocks read.
    filter.process (juce::dsp::ProcessContextNonReplacing<float> (juce::dsp::AudioBlock<const float> (in), outBlock));
}

/** One low-pass filter, two of the five in a band split. */
template <bool ours>
void crossover (benchmark::State& state)
{
    const auto n = blockSizeOf (state);
    CrossoverFilter mine;
    JuceFilter theirs;
    prepare (mine, Type::lowpass, lowMidCutoff, n);
    prepare (theirs, Type::lowpass, lowMidCutoff, n);

    juce::AudioBuffer<float> outMine (numChannels, n), outTheirs (numChannels, n);
    Comparison comparison;
    Blocks blocks (n);

    // Filter state carries from block to block, so the check also covers continuity: at n = 512 it
    // is 32768 / 512 = 64 blocks, at n = 64 it is 512.
    for (int done = 0; done < verifiedFrames; done += n)
    {
        const auto& in = blocks.next();
        filterBlock (mine, in, outMine);
        filterBlock (theirs, in, outTheirs);
        comparison.compare (outMine, outTheirs, "frame " + std::to_string (done));
    }

    // Both filters ran during the check, but only the chosen one is timed.
    if constexpr (ours)
        timeBlocks (state, n, [&] (const juce::AudioBuffer<float>& in)
                    { filterBlock (mine, in, outMine); });
    else
        timeBlocks (state, n, [&] (const juce::AudioBuffer<float>& in)
                    { filterBlock (theirs, in, outTheirs); });

    comparison.report (state);
}

/** Five filters of a band split: LP1/HP1 at the low-mid crossover, AP2/LP2/HP2
    at the mid-high one. */
template <typename Filter>
struct SplitFilters
{
    explicit SplitFilters (int blockSize)
    {
        prepare (LP1, Type::lowpass, lowMidCutoff, blockSize);
        prepare (HP1, Type::highpass, lowMidCutoff, blockSize);
        prepare (AP2, Type::allpass, midHighCutoff, blockSize);
        prepare (LP2, Type::lowpass, midHighCutoff, blockSize);
        prepare (HP2, Type::highpass, midHighCutoff, blockSize);
    }

    Filter LP1, AP2, HP1, LP2, HP2;
};

using Bands = std::array<juce::AudioBuffer<float>, 3>;

Bands makeBands (int blockSize)
{
    Bands bands;
    for (auto& b : bands)
        b.setSize (numChannels, blockSize);
    return bands;
}

/** JUCE's filters one after another, as the split was done before. */
void splitWithJuce (const juce::AudioBuffer<float>& source, SplitFilters<JuceFilter>& f, Bands& bands)
{
    // The split works in place, so each band starts as a copy; `true` keeps the existing
    // allocation once the band has the right size.
    bands[0].makeCopyOf (source, true);
    bands[1].makeCopyOf (source, true);

    juce::dsp::AudioBlock<float> low (bands[0]), mid (bands[1]);
    f.LP1.process (juce::dsp::ProcessContextReplacing<float> (low));
    // The low band also passes the mid-high allpass, so it gets the same phase shift that LP2 and
    // HP2 give the other two bands.
    f.AP2.process (juce::dsp::ProcessContextReplacing<float> (low));
    f.HP1.process (juce::dsp::ProcessContextReplacing<float> (mid));

    // This copy must follow HP1 and come before LP2. The high band is then the high-passed signal,
    // not the mid band's low-passed result.
    bands[2].makeCopyOf (bands[1], true);
    juce::dsp::AudioBlock<float> high (bands[2]);
    f.LP2.process (juce::dsp::ProcessContextReplacing<float> (mid));
    f.HP2.process (juce::dsp::ProcessContextReplacing<float> (high));
}

enum class Split
{
    juce,
    onePass,
    sequential
};

template <Split how>
void split (benchmark::State& state)
{
    const auto n = blockSizeOf (state);
    SplitFilters<CrossoverFilter> mine (n);
    SplitFilters<JuceFilter> theirs (n);
    const ThreeBandSplitter::Filters filters { mine.LP1, mine.AP2, mine.HP1, mine.LP2, mine.HP2 };

    auto splitMine = [&] (const juce::AudioBuffer<float>& in, Bands& bands)
    {
        if constexpr (how == Split::sequential)
            ThreeBandSplitter::splitSequentially (in, filters, bands);
        else
            ThreeBandSplitter::split (in, filters, bands);
    };

    auto bandsMine = makeBands (n), bandsTheirs = makeBands (n);
    Comparison comparison;
    Blocks blocks (n);

    // This is checked once, on the whole source. A onePass row whose splitter would take another
    // path then shows as a mismatch instead of timing the wrong code.
    if (how == Split::onePass && ! ThreeBandSplitter::canSplitInOnePass (source(), filters))
        comparison.fail ("the one-pass split is not taken");

    for (int done = 0; done < verifiedFrames; done += n)
    {
        const auto& in = blocks.next();
        splitMine (in, bandsMine);
        splitWithJuce (in, theirs, bandsTheirs);
        // All three bands are compared, each across every channel, and each is labelled with its
        // band and frame.
        for (size_t b = 0; b < bandsMine.size(); ++b)
            comparison.compare (bandsMine[b], bandsTheirs[b], "band " + std::to_string (b) + ", frame " + std::to_string (done));
    }

    if constexpr (how == Split::juce)
        timeBlocks (state, n, [&] (const juce::AudioBuffer<float>& in)
                    { splitWithJuce (in, theirs, bandsTheirs); });
    else
        timeBlocks (state, n, [&] (const juce::AudioBuffer<float>& in)
                    { splitMine (in, bandsMine); });

    comparison.report (state);
}

// Initializing this global runs both add calls during static initialization, which registers the
// rows before the benchmark main runs.
const auto registered = add ("crossover", { { "juce", crossover<false> }, { "ours", crossover<true> } })
                        && add ("split", { { "juce", split<Split::juce> }, { "ours", split<Split::onePass> }, { "ours_sequential", split<Split::sequential> } });
} // namespace
