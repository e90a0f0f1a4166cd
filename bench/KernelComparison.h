#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace KernelBench
{
/** Counts the output samples that are not the same to the bit, and keeps a
    description of the first. */
struct Comparison
{
    void compare (const float* ours, const float* theirs, int n, const std::string& where)
    {
        for (int i = 0; i < n; ++i)
        {
            if (std::memcmp (ours + i, theirs + i, sizeof (float)) == 0)
                continue;

            if (mismatches++ == 0)
                first = where + " sample " + std::to_string (i) + ": " + exact (ours[i]) + " vs " + exact (theirs[i]);
        }
    }

    void compare (const juce::AudioBuffer<float>& ours, const juce::AudioBuffer<float>& theirs, const std::string& where)
    {
        if (ours.getNumChannels() != theirs.getNumChannels() || ours.getNumSamples() != theirs.getNumSamples())
            return fail (where + ": the outputs differ in shape");

        for (int ch = 0; ch < ours.getNumChannels(); ++ch)
            compare (ours.getReadPointer (ch), theirs.getReadPointer (ch), ours.getNumSamples(), where + " channel " + std::to_string (ch));
    }

    /** A difference that is not in the samples themselves. */
    void fail (const std::string& what)
    {
        if (mismatches++ == 0)
            first = what;
    }

    /** Shows the result in the benchmark's row: the count always, the first
        difference as the label. */
    void report (benchmark::State& state) const
    {
        state.counters["mismatches"] = (double) mismatches;

        if (mismatches > 0)
            state.SetLabel ("MISMATCH (" + std::to_string (mismatches) + "), first: " + first);
    }

    /** Enough digits to tell any two floats apart. */
    static std::string exact (float x)
    {
        char text[32];
        std::snprintf (text, sizeof text, "%.9g", (double) x);
        return text;
    }

    long mismatches = 0;
    std::string first;
};
} // namespace KernelBench
