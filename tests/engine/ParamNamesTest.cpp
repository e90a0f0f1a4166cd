#include "engine/ParamNames.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

TEST (ParamNames, HoldsSeventyTwoConsecutiveKeys)
{
    const auto& names = ParamNames();
    ASSERT_EQ (names.size(), 72u);
    EXPECT_EQ (names.begin()->first, 0);
    EXPECT_EQ (names.rbegin()->first, 71);

    std::set<juce::String> distinct;
    for (const auto& [key, id] : names)
        distinct.insert (id);
    EXPECT_EQ (distinct.size(), 72u) << "every id must be spelled once";
}

TEST (ParamNames, KeysOutsideTheTableThrow)
{
    EXPECT_THROW (ParamNames().at (-1), std::out_of_range);
    EXPECT_THROW (ParamNames().at (72), std::out_of_range);
}

TEST (ParamNames, KeysFollowTheTableNotTheLayoutOrder)
{
    struct Row
    {
        int key;
        const char* id;
    };
    const Row rows[] = {
        { 0, "Low Mid CrossoverFreq" },
        { 1, "Mid High CrossoverFreq" },
        { 14, "Knee Low Band" },
        { 25, "Output2 High Band" },
        { 40, "Auto Release High Band" },
        { 41, "Sidechain Low Band" },
        { 44, "Sync Release Low Band" },
        { 58, "OS 8X High Band" },
        { 59, "Should Overdrive Low Band" },
        { 62, "Drive Low Band" },
        { 65, "Master Out" },
        { 66, "Master In" },
        { 71, "Master Bypass" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (ParamNames().at (row.key), juce::String (row.id)) << "key " << row.key;
}

TEST (ParamNames, BandKeysComeInLowMidHighTriples)
{
    for (int first = 2; first < 65; first += 3)
    {
        EXPECT_TRUE (ParamNames().at (first).endsWith (" Low Band")) << first;
        EXPECT_TRUE (ParamNames().at (first + 1).endsWith (" Mid Band")) << first + 1;
        EXPECT_TRUE (ParamNames().at (first + 2).endsWith (" High Band")) << first + 2;
    }
}

TEST (ParamNames, OneTableForTheWholeLibrary)
{
    EXPECT_EQ (&ParamNames(), &ParamNames());
}
