#pragma once

#include <juce_core/juce_core.h>

/** The seed of a test's random numbers.

    Fixed, so that every run of the suite checks the same cases and a failure
    comes back on the next run instead of once in a while. To go looking for
    cases the fixed seed misses, set WENDREL_TEST_SEED to a number, or to
    "random" for a fresh seed at every call. Tests print the seed they used
    (SCOPED_TRACE), so any failure can be replayed with WENDREL_TEST_SEED. */
inline int testSeed()
{
    const auto chosen = juce::SystemStats::getEnvironmentVariable ("WENDREL_TEST_SEED", {}).trim();

    if (chosen.isEmpty())
        return 20240611;

    if (chosen == "random")
        return juce::Random::getSystemRandom().nextInt();

    return chosen.getIntValue();
}
