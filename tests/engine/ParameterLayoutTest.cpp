/*
 * Checks the parameters a fresh BaseAudioProcessor exposes to a host: their order, ids, classes,
 * ranges, defaults and list entries against a hand-written table, then the crossover skew, reading
 * list entries as numbers through ChoiceNumbers, the automatic last entry of the time lists, and
 * per-band defaults. expectedLayout builds one Expected row per parameter in host order, expanding
 * each band stem into Low, Mid and High rows; the first test walks that list in step with
 * getParameters(). Knee, Auto Attack and Auto Release appear in ParamNames but not in this layout,
 * which is why 72 names become 63 parameters.
 */
#include "engine/AutoTimeEntry.h"
#include "engine/BaseAudioProcessor.h"
#include "engine/ChoiceNumbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Chooses which concrete JUCE parameter class, and which extra fields, the first test checks for a
// row.
enum class Kind
{
    Float,
    Choice,
    Bool
};

struct Expected
{
    juce::String id;
    Kind kind;
    // For floats these give the normalisable range; for choices minimum is 0 and maximum the last
    // entry index; bools use 0..1. defaultValue is in the parameter's own units, an index for
    // choices.
    float minimum = 0, maximum = 0, interval = 0, skew = 1, defaultValue = 0;
    juce::StringArray entries = {};
};

const juce::StringArray ratios { "1.5", "2", "3", "4", "6" };
// The last entry of each time list is the one TimeListsEndInTheAutomaticEntry matches against
// AutoTimeEntry::text().
const juce::StringArray attacks { "1", "2.5", "5", "10", "25", "9999" };
const juce::StringArray releases { "80", "150", "250", "500", "1000", "9999" };
const juce::StringArray syncChoices { "0.5", "1", "2", "4", "8", "16" };

// The host-visible order, one row per parameter, as a host lists them.
std::vector<Expected> expectedLayout()
{
    std::vector<Expected> rows;
    // proto is taken by value and only its id is overwritten, so the three rows of a stem share
    // every field but the id and come out in Low, Mid, High order.
    auto bands = [&] (const juce::String& stem, Expected proto)
    {
        for (auto suffix : { " Low Band", " Mid Band", " High Band" })
        {
            proto.id = stem + suffix;
            rows.push_back (proto);
        }
    };
    // Plain float rows all use interval 0.01 and skew 1, meaning no skew.
    auto floatRow = [] (float lo, float hi, float def)
    { return Expected { {}, Kind::Float, lo, hi, 0.01f, 1.0f, def }; };
    // The range spans entry indices: ratios has 5 entries, giving 0..4, and default index 1
    // selects "2".
    auto choiceRow = [] (const juce::StringArray& e, int def)
    { return Expected { {}, Kind::Choice, 0, (float) e.size() - 1, 1, 1, (float) def, e }; };
    auto boolRow = [] (bool def)
    { return Expected { {}, Kind::Bool, 0, 1, 1, 1, def ? 1.0f : 0.0f }; };
    auto single = [&] (const juce::String& id, Expected proto)
    { proto.id = id; rows.push_back (proto); };

    // The crossovers carry their own interval of 1 and a skew: 20 + 19980 * 0.5^(1 / 0.14717968)
    // is about 200, the centre checked in CrossoverCentresSitAtHalfTheNormalisedRange.
    single ("Low Mid CrossoverFreq", { {}, Kind::Float, 20, 20000, 1, 0.14717968f, 500 });
    single ("Mid High CrossoverFreq", { {}, Kind::Float, 22, 20000, 1, 0.49880934f, 2000 });
    single ("Master In", floatRow (-12, 12, 0));
    bands ("Threshold", floatRow (-60, 0, 0));
    bands ("Ratio", choiceRow (ratios, 1));
    bands ("Attack", choiceRow (attacks, 2));
    bands ("Release", choiceRow (releases, 5));
    bands ("Should Overdrive", boolRow (false));
    bands ("Drive", floatRow (0, 12, 0));
    bands ("Mix", floatRow (0, 1, 1));
    bands ("Bypass", boolRow (false));
    bands ("Solo", boolRow (false));
    bands ("Auto Makeup", boolRow (false));
    bands ("Sync Release", boolRow (false));
    bands ("Sync Choices", choiceRow (syncChoices, 4));
    bands ("Sidechain", boolRow (false));
    bands ("Oversampling", boolRow (false));
    bands ("OS 4X", boolRow (true));
    bands ("OS 8X", boolRow (false));
    bands ("Output", floatRow (0, 24, 0));
    bands ("Output2", floatRow (0, 24, 0));
    single ("Master Out", floatRow (-12, 12, 0));
    single ("Auto Makeup Master", boolRow (false));
    single ("Oversampling Master", boolRow (false));
    single ("OS 4X Master", boolRow (true));
    single ("OS 8X Master", boolRow (false));
    single ("Master Bypass", boolRow (false));
    return rows;
}
} // namespace

class ParameterLayoutTest : public ::testing::Test
{
protected:
    BaseAudioProcessor processor;
};

TEST_F (ParameterLayoutTest, HostSeesSixtyThreeParametersInCreationOrder)
{
    const auto expected = expectedLayout();
    const auto& params = processor.getParameters();
    // 3 leading singles, 18 band stems times three, and 6 trailing singles give 63.
    ASSERT_EQ (expected.size(), 63u);
    ASSERT_EQ (params.size(), 63);

    for (int i = 0; i < params.size(); ++i)
    {
        // Every host parameter must be a RangedAudioParameter so its range can be compared.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        const auto& e = expected[(size_t) i];
        SCOPED_TRACE (e.id.toStdString());

        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), e.id) << "the id doubles as the display name";
        // The version hint must equal the 1-based position, so reordering the layout also changes
        // the hints.
        EXPECT_EQ (p->getVersionHint(), i + 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_TRUE (p->getLabel().isEmpty());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.minimum);
        EXPECT_FLOAT_EQ (range.end, e.maximum);
        // The default is converted from normalised back to the parameter's units, so choice
        // defaults compare as indices and bool defaults as 0 or 1.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue);

        switch (e.kind)
        {
            case Kind::Float:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.interval, e.interval);
                // A tolerance, because the crossover skews are computed floats.
                EXPECT_NEAR (range.skew, e.skew, 1e-7);
                EXPECT_FALSE (range.symmetricSkew);
                break;
            case Kind::Choice:
            {
                auto* c = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (c, nullptr);
                EXPECT_EQ (c->choices, e.entries);
                break;
            }
            case Kind::Bool:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                break;
        }
    }
}

TEST_F (ParameterLayoutTest, CrossoverCentresSitAtHalfTheNormalisedRange)
{
    EXPECT_NEAR (processor.lowMidCrossoverParam->convertFrom0to1 (0.5f), 200.0f, 0.5f);
    EXPECT_NEAR (processor.midHighCrossoverParam->convertFrom0to1 (0.5f), 5000.0f, 0.5f);
    // get() still returns the defaults 500 and 2000, not the centres of the range.
    EXPECT_FLOAT_EQ (processor.lowMidCrossoverParam->get(), 500.0f);
    EXPECT_FLOAT_EQ (processor.midHighCrossoverParam->get(), 2000.0f);
}

TEST_F (ParameterLayoutTest, EveryListEntryReadsBackAsItsNumber)
{
    // The audio code reads a list as the number its entry spells, through
    // ChoiceNumbers; every entry of every band's lists, read the same way.
    const std::vector<float> ratioNumbers { 1.5f, 2.0f, 3.0f, 4.0f, 6.0f };
    const std::vector<float> attackNumbers { 1.0f, 2.5f, 5.0f, 10.0f, 25.0f, 9999.0f };
    const std::vector<float> releaseNumbers { 80.0f, 150.0f, 250.0f, 500.0f, 1000.0f, 9999.0f };
    const std::vector<float> syncNumbers { 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f };

    // For each band, its four lists paired with the numbers their entries must read as.
    for (auto& c : processor.compressors)
        for (const auto& [list, numbers] : { std::make_pair (c.ratioParam, &ratioNumbers),
                                             std::make_pair (c.attackParam, &attackNumbers),
                                             std::make_pair (c.releaseParam, &releaseNumbers),
                                             std::make_pair (c.syncChoicesParam, &syncNumbers) })
        {
            SCOPED_TRACE (list->getParameterID());
            ASSERT_EQ (list->choices.size(), (int) numbers->size());

            // Up the list and down again: one reader keeps its parse between reads.
            ChoiceNumbers reader;
            for (int pass = 0; pass < 2; ++pass)
                for (int step = 0; step < list->choices.size(); ++step)
                {
                    // Pass 0 walks from index 0 upward, pass 1 from the last index down to 0.
                    const auto entry = pass == 0 ? step : list->choices.size() - 1 - step;
                    *list = entry;
                    EXPECT_EQ (reader.valueOf (*list), (*numbers)[(size_t) entry]) << list->choices[entry];
                }
        }
}

TEST_F (ParameterLayoutTest, TimeListsEndInTheAutomaticEntry)
{
    // The audio code recognises automatic timing by this number alone.
    for (auto& c : processor.compressors)
        for (auto* list : { c.attackParam, c.releaseParam })
        {
            SCOPED_TRACE (list->getParameterID());
            // Index 5 for both six-entry time lists.
            const auto last = list->choices.size() - 1;
            EXPECT_EQ (list->choices[last], AutoTimeEntry::text());

            *list = last;
            // A fresh reader here, so the automatic number must come out without any earlier
            // reads.
            EXPECT_EQ (ChoiceNumbers().valueOf (*list), AutoTimeEntry::number);
        }
}

TEST_F (ParameterLayoutTest, FreshInstanceDefaults)
{
    for (auto& c : processor.compressors)
    {
        // These names are the entries at the default indices in expectedLayout: release 5, attack
        // 2, ratio 1, sync 4.
        EXPECT_EQ (c.releaseParam->getCurrentChoiceName(), "9999");
        EXPECT_EQ (c.attackParam->getCurrentChoiceName(), "5");
        EXPECT_EQ (c.ratioParam->getCurrentChoiceName(), "2");
        EXPECT_EQ (c.syncChoicesParam->getCurrentChoiceName(), "8");
        EXPECT_FLOAT_EQ (c.mixParam->get(), 1.0f);
        EXPECT_FLOAT_EQ (c.thresholdParam->get(), 0.0f);
    }
    // The master switches start with 4X on while both 8X and oversampling itself are off.
    EXPECT_TRUE (processor.os4xMasterParam->get());
    EXPECT_FALSE (processor.os8xMasterParam->get());
    EXPECT_FALSE (processor.oversamplingMasterParam->get());
}
