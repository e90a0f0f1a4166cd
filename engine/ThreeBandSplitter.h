#pragma once

#include "CrossoverFilter.h"

class AutoTimeFollowers;

#include <array>

/** Splits a block into low, mid and high bands with five crossover filters:
    low = LP1 then AP2, mid = HP1 then LP2, high = HP1 then HP2.

    For a stereo block whose LP1/HP1 and LP2/HP2 pairs share cutoff and state
    (as they do when both filters of a pair always get the same cutoff), the
    first section of each pair computes the same values twice; the splitter
    then runs the whole split in one pass, both channels and every section side
    by side in vector lanes, computing each shared section once. Each lane does
    exactly the filters' own arithmetic, so the bands are the same to the bit as
    running the filters one after another, which is what every other case does.
*/
class ThreeBandSplitter
{
public:
    struct Filters
    {
        CrossoverFilter &LP1, &AP2, &HP1, &LP2, &HP2;
    };

    /** Fills bands[0..2] (resized to the source's channels and length within
        their allocated storage) and advances the filters.

        Returns false when a filter's state went non-finite during the block;
        the bands may then hold non-finite samples, and the filters have been
        set back to rest. With finite states at the end the bands are finite
        too: a non-finite output feeds back into the state, where it stays
        until the block ends.

        Where the split runs in one pass and the followers' signals are as
        long as the block, the followers are run in the same loop (see
        AutoTimeFollowers); otherwise they are left as they were begun. */
    static bool split (const juce::AudioBuffer<float>& source,
                       Filters filters,
                       std::array<juce::AudioBuffer<float>, 3>& bands,
                       AutoTimeFollowers* followers = nullptr);

    /** Two independent splits of blocks of the same length (the main input
        and the side chain) in one pass, so each fills the time the other's
        recursions leave idle. The bands, the filters and the results are
        exactly those of calling split for each. */
    static void splitTwo (const juce::AudioBuffer<float>& sourceA,
                          Filters filtersA,
                          std::array<juce::AudioBuffer<float>, 3>& bandsA,
                          bool& finiteA,
                          const juce::AudioBuffer<float>& sourceB,
                          Filters filtersB,
                          std::array<juce::AudioBuffer<float>, 3>& bandsB,
                          bool& finiteB);

    /** The filters one after another, each over the whole block. */
    static bool splitSequentially (const juce::AudioBuffer<float>& source,
                                   Filters filters,
                                   std::array<juce::AudioBuffer<float>, 3>& bands);

    /** Whether split would take the one-pass route for this source. */
    static bool canSplitInOnePass (const juce::AudioBuffer<float>& source, const Filters& filters) noexcept;
};
