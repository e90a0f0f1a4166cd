/*
 * Checks the table returned by ParamNames(), which maps integer keys to parameter id strings. It
 * covers the table's size and key range, the exception on keys outside it, the ids of sample rows
 * and of every row, the Low/Mid/High triple pattern of the band keys, the bandKey helper, and that
 * repeated lookups hand back the same entries without allocating. The ParamKey::Key enumerators
 * and bandKey are each checked against the same literal ids, so a change to the table, the
 * enumerators or bandKey must be mirrored in the other two and in these rows.
 */
#include "engine/ParamNames.h"
#include "AllocationCounter.h"
#include "engine/ParamKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

// Size 72 with smallest key 0 and largest key 71 proves the keys are exactly 0..71, since 72
// distinct integers between 0 and 71 leave no room for a gap.
TEST (ParamNames, HoldsSeventyTwoConsecutiveKeys)
{
    const auto& names = ParamNames();
    ASSERT_EQ (names.size(), 72u);
    EXPECT_EQ (names.begin()->first, 0);
    EXPECT_EQ (names.rbegin()->first, 71);

    // Collecting the ids into a set catches two keys that spell the same id: a duplicate would
    // leave fewer than 72 distinct entries.
    std::set<juce::String> distinct;
    for (const auto& [key, id] : names)
        distinct.insert (id);
    EXPECT_EQ (distinct.size(), 72u) << "every id must be spelled once";
}

TEST (ParamNames, KeysOutsideTheTableThrow)
{
    // -1 and 72 are the neighbours just outside the valid range 0..71; at must throw for both
    // rather than return anything.
    EXPECT_THROW (ParamNames().at (-1), std::out_of_range);
    EXPECT_THROW (ParamNames().at (72), std::out_of_range);
}

TEST (ParamNames, KeysFollowTheTableNotTheLayoutOrder)
{
    // Pairs a key with the literal id it must map to.
    struct Row
    {
        int key;
        const char* id;
    };
    // A sample spread over the table: both crossovers, band keys from several groups and master
    // keys from 65 up. Ids are compared exactly, spaces and case included.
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
    // Keys 2..64 form 21 triples: first runs 2, 5, ..., 62, so the last triple is 62, 63, 64 and
    // the master keys from 65 are never visited.
    for (int first = 2; first < 65; first += 3)
    {
        EXPECT_TRUE (ParamNames().at (first).endsWith (" Low Band")) << first;
        EXPECT_TRUE (ParamNames().at (first + 1).endsWith (" Mid Band")) << first + 1;
        EXPECT_TRUE (ParamNames().at (first + 2).endsWith (" High Band")) << first + 2;
    }
}

TEST (ParamNames, EveryKeyHasTheNameOfItsId)
{
    // The names' own table: name, the key it must stand for, and that key's id.
    struct Row
    {
        // The enumerator under test; key is the integer it must equal.
        ParamKey::Key name;
        int key;
        const char* id;
    };
    // All 72 rows, one per key, in key order.
    const Row rows[] = {
        { ParamKey::lowMidCrossover, 0, "Low Mid CrossoverFreq" },
        { ParamKey::midHighCrossover, 1, "Mid High CrossoverFreq" },
        { ParamKey::thresholdLow, 2, "Threshold Low Band" },
        { ParamKey::thresholdMid, 3, "Threshold Mid Band" },
        { ParamKey::thresholdHigh, 4, "Threshold High Band" },
        { ParamKey::ratioLow, 5, "Ratio Low Band" },
        { ParamKey::ratioMid, 6, "Ratio Mid Band" },
        { ParamKey::ratioHigh, 7, "Ratio High Band" },
        { ParamKey::attackLow, 8, "Attack Low Band" },
        { ParamKey::attackMid, 9, "Attack Mid Band" },
        { ParamKey::attackHigh, 10, "Attack High Band" },
        { ParamKey::releaseLow, 11, "Release Low Band" },
        { ParamKey::releaseMid, 12, "Release Mid Band" },
        { ParamKey::releaseHigh, 13, "Release High Band" },
        { ParamKey::kneeLow, 14, "Knee Low Band" },
        { ParamKey::kneeMid, 15, "Knee Mid Band" },
        { ParamKey::kneeHigh, 16, "Knee High Band" },
        { ParamKey::mixLow, 17, "Mix Low Band" },
        { ParamKey::mixMid, 18, "Mix Mid Band" },
        { ParamKey::mixHigh, 19, "Mix High Band" },
        { ParamKey::outputLow, 20, "Output Low Band" },
        { ParamKey::outputMid, 21, "Output Mid Band" },
        { ParamKey::outputHigh, 22, "Output High Band" },
        { ParamKey::output2Low, 23, "Output2 Low Band" },
        { ParamKey::output2Mid, 24, "Output2 Mid Band" },
        { ParamKey::output2High, 25, "Output2 High Band" },
        { ParamKey::bypassLow, 26, "Bypass Low Band" },
        { ParamKey::bypassMid, 27, "Bypass Mid Band" },
        { ParamKey::bypassHigh, 28, "Bypass High Band" },
        { ParamKey::soloLow, 29, "Solo Low Band" },
        { ParamKey::soloMid, 30, "Solo Mid Band" },
        { ParamKey::soloHigh, 31, "Solo High Band" },
        { ParamKey::autoMakeupLow, 32, "Auto Makeup Low Band" },
        { ParamKey::autoMakeupMid, 33, "Auto Makeup Mid Band" },
        { ParamKey::autoMakeupHigh, 34, "Auto Makeup High Band" },
        { ParamKey::autoAttackLow, 35, "Auto Attack Low Band" },
        { ParamKey::autoAttackMid, 36, "Auto Attack Mid Band" },
        { ParamKey::autoAttackHigh, 37, "Auto Attack High Band" },
        { ParamKey::autoReleaseLow, 38, "Auto Release Low Band" },
        { ParamKey::autoReleaseMid, 39, "Auto Release Mid Band" },
        { ParamKey::autoReleaseHigh, 40, "Auto Release High Band" },
        { ParamKey::sidechainLow, 41, "Sidechain Low Band" },
        { ParamKey::sidechainMid, 42, "Sidechain Mid Band" },
        { ParamKey::sidechainHigh, 43, "Sidechain High Band" },
        { ParamKey::syncReleaseLow, 44, "Sync Release Low Band" },
        { ParamKey::syncReleaseMid, 45, "Sync Release Mid Band" },
        { ParamKey::syncReleaseHigh, 46, "Sync Release High Band" },
        { ParamKey::syncChoicesLow, 47, "Sync Choices Low Band" },
        { ParamKey::syncChoicesMid, 48, "Sync Choices Mid Band" },
        { ParamKey::syncChoicesHigh, 49, "Sync Choices High Band" },
        { ParamKey::oversamplingLow, 50, "Oversampling Low Band" },
        { ParamKey::oversamplingMid, 51, "Oversampling Mid Band" },
        { ParamKey::oversamplingHigh, 52, "Oversampling High Band" },
        { ParamKey::os4xLow, 53, "OS 4X Low Band" },
        { ParamKey::os4xMid, 54, "OS 4X Mid Band" },
        { ParamKey::os4xHigh, 55, "OS 4X High Band" },
        { ParamKey::os8xLow, 56, "OS 8X Low Band" },
        { ParamKey::os8xMid, 57, "OS 8X Mid Band" },
        { ParamKey::os8xHigh, 58, "OS 8X High Band" },
        { ParamKey::shouldOverdriveLow, 59, "Should Overdrive Low Band" },
        { ParamKey::shouldOverdriveMid, 60, "Should Overdrive Mid Band" },
        { ParamKey::shouldOverdriveHigh, 61, "Should Overdrive High Band" },
        { ParamKey::driveLow, 62, "Drive Low Band" },
        { ParamKey::driveMid, 63, "Drive Mid Band" },
        { ParamKey::driveHigh, 64, "Drive High Band" },
        { ParamKey::masterOut, 65, "Master Out" },
        { ParamKey::masterIn, 66, "Master In" },
        { ParamKey::autoMakeupMaster, 67, "Auto Makeup Master" },
        { ParamKey::oversamplingMaster, 68, "Oversampling Master" },
        { ParamKey::os4xMaster, 69, "OS 4X Master" },
        { ParamKey::os8xMaster, 70, "OS 8X Master" },
        { ParamKey::masterBypass, 71, "Master Bypass" },
    };

    // Each row checks the enumerator's integer value, the id looked up through the enumerator
    // itself, and records the key; a key skipped or listed twice makes the set smaller than the
    // table and fails the final check.
    std::set<int> keys;
    for (const auto& row : rows)
    {
        EXPECT_EQ ((int) row.name, row.key) << row.id;
        EXPECT_EQ (ParamNames().at (row.name), juce::String (row.id)) << "key " << row.key;
        keys.insert (row.key);
    }
    EXPECT_EQ (keys.size(), ParamNames().size()) << "every key of the table is named once";
}

TEST (ParamNames, BandKeyPicksTheBandOfATriple)
{
    // The 21 band parameter stems; each must combine with the three band suffixes to give the ids
    // of one triple.
    const std::pair<BandParam, const char*> stems[] = {
        { BandParam::threshold, "Threshold" },
        { BandParam::ratio, "Ratio" },
        { BandParam::attack, "Attack" },
        { BandParam::release, "Release" },
        { BandParam::knee, "Knee" },
        { BandParam::mix, "Mix" },
        { BandParam::output, "Output" },
        { BandParam::output2, "Output2" },
        { BandParam::bypass, "Bypass" },
        { BandParam::solo, "Solo" },
        { BandParam::autoMakeup, "Auto Makeup" },
        { BandParam::autoAttack, "Auto Attack" },
        { BandParam::autoRelease, "Auto Release" },
        { BandParam::sidechain, "Sidechain" },
        { BandParam::syncRelease, "Sync Release" },
        { BandParam::syncChoices, "Sync Choices" },
        { BandParam::oversampling, "Oversampling" },
        { BandParam::os4x, "OS 4X" },
        { BandParam::os8x, "OS 8X" },
        { BandParam::shouldOverdrive, "Should Overdrive" },
        { BandParam::drive, "Drive" },
    };
    // Indexed by band: 0 is Low, 1 is Mid, 2 is High.
    const char* const suffixes[] = { " Low Band", " Mid Band", " High Band" };

    std::set<int> keys;
    for (const auto& [parameter, stem] : stems)
        for (int band = 0; band < 3; ++band)
        {
            // bandKey must land on the right member of the parameter's triple: threshold with band
            // 2 must give the key whose id is "Threshold High Band", which the full table places
            // at 4.
            const auto key = bandKey (parameter, band);
            EXPECT_EQ (ParamNames().at (key), juce::String (stem) + suffixes[band]) << "key " << key;
            keys.insert (key);
        }
    // 21 stems times 3 bands gives 63, exactly the band keys 2..64; any two parameters sharing a
    // key would lower the count.
    EXPECT_EQ (keys.size(), 63u) << "every band key of the table, each once";
}

TEST (ParamNames, OneTableBuiltOnceAndReadWithoutAllocating)
{
    // Every processor, and the editor, look ids up here, the audio thread
    // included: after the first use each call must hand back the same entries
    // and no lookup may copy or build anything.
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation hooks are off in this build";

    // Fetched before the scope opens, so building the table on first use is not counted as a
    // lookup allocation.
    const auto& table = ParamNames();
    bool sameEntries = true;
    std::size_t allocations = 0;
    {
        // Counts allocations made while it lives; the count is read before the scope closes.
        AllocationCounter::Scope scope;
        for (const auto& [key, id] : table)
            sameEntries = sameEntries && &ParamNames().at (key) == &id;
        allocations = scope.allocations();
    }

    EXPECT_TRUE (sameEntries);
    EXPECT_EQ (allocations, 0u);
}
