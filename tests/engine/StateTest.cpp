/*
 * Checks how BaseAudioProcessor saves and restores its parameters. Blocks come from save, are
 * built by hand with wrap, are padded with unknown entries, or are cut short and filled with
 * noise; each goes through restore, and the parameters are then compared through snapshot. A
 * restored processor must afterwards save exactly what cleanSaveOf builds from a fresh processor
 * given the same normalised values, so no restored text survives into the next save. ChangeCounter
 * checks that a change is reported exactly when a normalised value moves, and seeded tests trace
 * their seed so a failure can be rerun.
 */
#include "engine/BaseAudioProcessor.h"
#include "engine/FloatEquality.h"
#include "support/StateBlocks.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace
{
// Collects each parameter's normalised value in getParameters order; comparing two such vectors is
// exact float equality, so a restore must reproduce values bit for bit.
std::vector<float> snapshot (juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    return values;
}

using StateBlocks::restore;
using StateBlocks::save;

/** Wraps text the way the framework wraps XML state, with an optional forged length. */
juce::MemoryBlock wrap (const juce::String& text, std::optional<juce::uint32> lengthField = {})
{
    // The layout is the one SavedBlockFormat checks: four magic bytes, a four-byte length, the
    // UTF-8 text and a trailing zero. A 100-byte text gives a 109-byte block whose length field
    // reads 100, unless lengthField forges another value.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    const auto utf8 = text.toRawUTF8();
    const auto len = (juce::uint32) std::strlen (utf8);
    // A forged length goes into the header as given while the real text still follows, so restore
    // sees a header that disagrees with its data.
    out.writeInt ((int) lengthField.value_or (len));
    out.write (utf8, len);
    out.writeByte (0);
    out.flush();
    return block;
}

juce::String paramXml (const juce::String& root, const juce::String& children)
{
    // Builds a one-line document that starts with the same declaration a save writes; root lets a
    // test try other tags or spellings.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + root + ">" + children + "</" + root + ">";
}

/** Sets every parameter to a random legal (snapped) value. */
void randomise (juce::AudioProcessor& p, std::mt19937& rng)
{
    std::uniform_real_distribution<float> dist (0.0f, 1.0f);
    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        // Going to the plain value and back snaps the random draw to a value the parameter can
        // hold, such as a list entry or a step, so a later round trip has no rounding left to
        // lose.
        ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (dist (rng))));
    }
}

// Counts only parameter-change callbacks; whole-processor change notices are ignored.
struct ChangeCounter : juce::AudioProcessorListener
{
    int changes = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Looks a parameter up by its ID, the same string a save writes as the id attribute of its PARAM
// child.
juce::RangedAudioParameter& parameter (BaseAudioProcessor& p, const juce::String& id)
{
    return *p.parameters.getParameter (id);
}

juce::String paramChild (const juce::String& id, const juce::String& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

/** What a fresh processor holding p's normalised values saves: what p
        itself must save, whatever blocks it was restored from. */
juce::String cleanSaveOf (juce::AudioProcessor& p)
{
    // Copies the values by index, which relies on a fresh processor listing its parameters in the
    // same order as p.
    BaseAudioProcessor fresh;
    const auto values = snapshot (p);
    for (int i = 0; i < (int) values.size(); ++i)
        fresh.getParameters()[i]->setValueNotifyingHost (values[(size_t) i]);
    return StateBlocks::textOf (save (fresh));
}

juce::StringArray paramIdsIn (const juce::MemoryBlock& block)
{
    juce::StringArray ids;
    // A block that does not parse gives an empty list, which then fails any comparison with
    // ownParamIds.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        for (const auto* child : xml->getChildIterator())
            ids.add (child->getTagName() + " " + child->getStringAttribute ("id"));
    return ids;
}

juce::StringArray ownParamIds (juce::AudioProcessor& p)
{
    juce::StringArray ids;
    for (auto* param : p.getParameters())
        ids.add ("PARAM " + dynamic_cast<juce::RangedAudioParameter*> (param)->paramID);
    // Sorted case-sensitively, the same way the test sorts ids read from a block, so the two
    // arrays are equal only when they hold the same entries.
    ids.sort (false);
    return ids;
}
} // namespace

TEST (State, SaveThenRestoreReproducesEveryValue)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 rng ((std::mt19937::result_type) seed);

    BaseAudioProcessor source;
    randomise (source, rng);
    const auto block = save (source);

    BaseAudioProcessor target;
    restore (target, block);
    EXPECT_EQ (snapshot (target), snapshot (source));
}

TEST (State, SavedBlockFormat)
{
    BaseAudioProcessor p;
    const auto block = save (p);
    const auto* bytes = static_cast<const char*> (block.getData());
    const auto size = block.getSize();

    // Nine bytes are the header plus the trailing zero, so a larger block holds at least one byte
    // of text.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    // The length field is little-endian and counts the text only: 8 header bytes plus the text
    // plus 1 zero byte make up the block, so it must equal size - 9.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (bytes + 8), size - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <parameters>")) << text.substring (0, 80);
    EXPECT_FALSE (text.containsChar ('\n'));
    // A fresh processor's Master Bypass is saved as the text "0.0", on the same line as the root
    // tag.
    EXPECT_TRUE (text.contains ("<PARAM id=\"Master Bypass\" value=\"0.0\"/>")) << text;

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // A save holds exactly one PARAM child per parameter, as the missing-children test checks, so
    // this count must change whenever the parameter list does.
    EXPECT_EQ (xml->getNumChildElements(), 63);
}

TEST (State, UpperCaseRootRestoresAndKeepsOurSpelling)
{
    BaseAudioProcessor p;
    // The root tag differs from the saved spelling only in case, and restore still applies its
    // child.
    restore (p, wrap (paramXml ("PARAMETERS", "<PARAM id=\"Master In\" value=\"6.5\"/>")));
    EXPECT_FLOAT_EQ (p.masterInParam->get(), 6.5f);

    const auto block = save (p);
    // Skips the 8-byte header and the trailing zero, as in SavedBlockFormat.
    const juce::String text (juce::CharPointer_UTF8 (static_cast<const char*> (block.getData()) + 8), block.getSize() - 9);
    EXPECT_TRUE (text.contains ("<parameters>"));
}

TEST (State, MalformedBlocksChangeNothing)
{
    const auto valid = paramXml ("parameters", "<PARAM id=\"Master In\" value=\"6.5\"/>");

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
    };
    std::vector<Case> cases;
    // Each case is a block that restore must reject as a whole: afterwards every value must equal
    // the one before, bit for bit.
    cases.push_back ({ "other root tag", wrap (paramXml ("settings", "<PARAM id=\"Master In\" value=\"6.5\"/>")) });
    cases.push_back ({ "length field 0", wrap (valid, 0u) });
    // With the top bit set, the length is negative when read as a signed int.
    cases.push_back ({ "length with top bit set", wrap (valid, 0x80000010u) });
    cases.push_back ({ "not XML", wrap ("this is not xml at all") });
    cases.push_back ({ "empty", juce::MemoryBlock() });

    auto eightBytes = wrap (valid);
    // Cutting to 8 bytes leaves the header and its length field but none of the text it announces.
    eightBytes.setSize (8);
    cases.push_back ({ "8 bytes", eightBytes });

    auto badMagic = wrap (valid);
    // Changes only the first magic byte; the length and text stay valid.
    static_cast<char*> (badMagic.getData())[0] = 'X';
    cases.push_back ({ "wrong magic", badMagic });

    for (const auto& c : cases)
    {
        BaseAudioProcessor p;
        const auto before = snapshot (p);
        restore (p, c.block);
        EXPECT_EQ (snapshot (p), before) << c.name;
    }
}

TEST (State, MissingChildrenKeepTheirValuesAndUnknownChildrenAreDropped)
{
    BaseAudioProcessor p;
    *p.masterBypassParam = true;
    p.compressors[1].soloParam->setValueNotifyingHost (0.65f);

    // One known child, and one whose ID no parameter has.
    restore (p, wrap (paramXml ("parameters", "<PARAM id=\"Master In\" value=\"-3\"/><PARAM id=\"Future Knob\" value=\"42\"/>")));
    EXPECT_FLOAT_EQ (p.masterInParam->get(), -3.0f);
    EXPECT_TRUE (p.masterBypassParam->get()) << "no child for Master Bypass: it keeps its value";
    EXPECT_EQ (parameter (p, "Solo Mid Band").getValue(), 0.65f) << "a parameter the block does not name is left exactly as it is";

    // The unknown child has no effect and is not saved again: the next save
    // holds exactly our parameters.
    const auto block = save (p);
    EXPECT_FALSE (StateBlocks::textOf (block).contains ("Future Knob"));
    auto ids = paramIdsIn (block);
    ids.sort (false);
    EXPECT_EQ (ids, ownParamIds (p));
    EXPECT_EQ (StateBlocks::textOf (block), cleanSaveOf (p));

    BaseAudioProcessor other;
    restore (other, block);
    // A processor restored from the cleaned block saves the same text again, so the state stays
    // stable over further round trips.
    EXPECT_EQ (StateBlocks::textOf (save (other)), StateBlocks::textOf (block));
}

TEST (State, RestoredTextGivesEachParameterItsLimitedValueAndIsNotSavedAgain)
{
    // Four hundred digits are far beyond any float; the cases below expect 1.0 for it and 0.0 with
    // a leading minus.
    const auto longDigits = juce::String::repeatedString ("7", 400);

    struct Case
    {
        const char* name;
        const char* id;
        float current; // normalised, set before the restore
        juce::String children;
        std::optional<float> expected; // plain value; none: the current normalised value stays
    };

    // Each case restores one parameter from its children text and gives the plain value expected
    // afterwards. For example, "float past the range" sends Master In 99 and expects 12.0. The nan
    // cases expect the normalised value from before the restore to stay.
    const Case cases[] = {
        // Toggles: the normalised value becomes exactly 0 or 1, also when the
        // current one already counts as the same state.
        { "toggle at 0.65 restored to 1", "OS 4X Master", 0.65f, paramChild ("OS 4X Master", "1"), 1.0f },
        { "toggle at 0.37 restored to 0", "Solo Mid Band", 0.37f, paramChild ("Solo Mid Band", "0"), 0.0f },
        { "toggle 0.6 rounds on", "Master Bypass", 0.0f, paramChild ("Master Bypass", "0.6"), 1.0f },
        { "toggle inf", "Solo High Band", 0.0f, paramChild ("Solo High Band", "inf"), 1.0f },
        { "toggle -inf", "Solo High Band", 1.0f, paramChild ("Solo High Band", "-inf"), 0.0f },
        { "toggle nan", "Bypass Low Band", 0.65f, paramChild ("Bypass Low Band", "nan"), std::nullopt },
        { "toggle 1e9", "Sidechain Low Band", 0.0f, paramChild ("Sidechain Low Band", "1e9"), 1.0f },
        { "toggle abc", "Sidechain Low Band", 0.0f, paramChild ("Sidechain Low Band", "abc"), 0.0f },

        // Lists: the index is limited and rounded to an entry.
        { "list index rounds", "Ratio Low Band", 0.37f, paramChild ("Ratio Low Band", "2.6"), 3.0f },
        { "list inf", "Attack Mid Band", 0.5f, paramChild ("Attack Mid Band", "inf"), 5.0f },
        { "list -inf", "Release High Band", 0.5f, paramChild ("Release High Band", "-inf"), 0.0f },
        { "list nan", "Sync Choices Low Band", 0.4f, paramChild ("Sync Choices Low Band", "nan"), std::nullopt },
        { "list abc on the current entry", "Ratio High Band", 0.0f, paramChild ("Ratio High Band", "abc"), 0.0f },
        { "list 1e9 on the current entry", "Ratio High Band", 1.0f, paramChild ("Ratio High Band", "1e9"), 4.0f },

        // Floats: limited to the range, snapped to the step.
        { "float in range", "Master In", 0.5f, paramChild ("Master In", "6.5"), 6.5f },
        { "float past the range", "Master In", 0.5f, paramChild ("Master In", "99"), 12.0f },
        { "float 1e9 on the current end", "Master In", 1.0f, paramChild ("Master In", "1e9"), 12.0f },
        { "float -inf", "Master Out", 0.75f, paramChild ("Master Out", "-inf"), -12.0f },
        { "float inf", "Master Out", 0.25f, paramChild ("Master Out", "inf"), 12.0f },
        { "float nan", "Low Mid CrossoverFreq", 0.6f, paramChild ("Low Mid CrossoverFreq", "nan"), std::nullopt },
        { "float abc", "Threshold Low Band", 0.5f, paramChild ("Threshold Low Band", "abc"), 0.0f },
        { "float abc on the current value", "Threshold Low Band", 1.0f, paramChild ("Threshold Low Band", "abc"), 0.0f },
        { "float long digits", "Mix Mid Band", 0.3f, paramChild ("Mix Mid Band", longDigits), 1.0f },
        { "float long digits on the current end", "Mix Mid Band", 1.0f, paramChild ("Mix Mid Band", longDigits), 1.0f },
        { "float long negative digits", "Mix Mid Band", 0.3f, paramChild ("Mix Mid Band", "-" + longDigits), 0.0f },
        { "float snapped to its step", "Mid High CrossoverFreq", 0.2f, paramChild ("Mid High CrossoverFreq", "1234.4"), 1234.0f },
        { "no value: the default", "Drive High Band", 0.5f, "<PARAM id=\"Drive High Band\"/>", 0.0f },
        { "named twice: the first counts", "Master In", 0.5f, paramChild ("Master In", "3") + paramChild ("Master In", "-3"), 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BaseAudioProcessor p;
        auto& param = parameter (p, c.id);
        param.setValueNotifyingHost (c.current);

        const auto before = param.getValue();
        // The expected plain value is converted with the parameter's own mapping so the comparison
        // below can be exact; with no expected value, the target is the normalised value from
        // before the restore.
        const auto expected = c.expected.has_value() ? param.convertTo0to1 (*c.expected) : before;
        auto othersBefore = snapshot (p);

        ChangeCounter counter;
        // The listener is attached only around the restore, so the setValueNotifyingHost above is
        // not counted.
        p.addListener (&counter);
        restore (p, wrap (paramXml ("parameters", c.children)));
        p.removeListener (&counter);

        EXPECT_EQ (param.getValue(), expected);
        // For example, "toggle at 0.65 restored to 1" moves 0.65 to 1.0 and must report a change,
        // while "toggle nan" keeps 0.65 and must report nothing.
        EXPECT_EQ (counter.changes > 0, ! exactlyEqual (expected, before)) << "a change is reported exactly when the normalised value changes";

        // Writes the parameter's new value into the old snapshot, so the next comparison checks
        // only that every other parameter is untouched.
        othersBefore[(size_t) param.getParameterIndex()] = param.getValue();
        EXPECT_EQ (snapshot (p), othersBefore) << "parameters the block does not name stay";

        // The next save writes the parameter's own value, never the text it was restored from.
        EXPECT_EQ (StateBlocks::textOf (save (p)), cleanSaveOf (p));
    }
}

TEST (State, EveryParameterComesBackExactlyAfterBeingMovedAndRestored)
{
    // For each parameter in turn: save, move that one parameter to a random
    // normalised value (not snapped to a legal one), restore the saved block.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 rng ((std::mt19937::result_type) seed);
    // The draws are not snapped, so the value restore must undo is usually one the parameter could
    // never save.
    std::uniform_real_distribution<float> dist (0.0f, 1.0f);

    BaseAudioProcessor p;
    randomise (p, rng);

    for (auto* param : p.getParameters())
    {
        SCOPED_TRACE (param->getName (100).toStdString());
        // Saved again for each parameter, so the block holds the values restored in earlier turns
        // as well.
        const auto saved = save (p);
        const auto before = snapshot (p);

        param->setValueNotifyingHost (dist (rng));
        restore (p, saved);

        EXPECT_EQ (snapshot (p), before);
        EXPECT_EQ (StateBlocks::textOf (save (p)), StateBlocks::textOf (saved));
    }
}

TEST (State, AStateFullOfUnknownEntriesRestoresAndLeavesNothingBehind)
{
    // Ten megabytes of entries that name no parameter: a restore whose time
    // grew with the square of the block would run for minutes and be stopped
    // by the test timeout. The benchmark measures how the time grows.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 rng ((std::mt19937::result_type) seed);

    BaseAudioProcessor source;
    randomise (source, rng);
    const auto clean = save (source);
    // Adds unknown entries of at least 10 MiB, as asserted below, to the clean block's own
    // parameters.
    const auto polluted = StateBlocks::withUnknownEntries (clean, StateBlocks::unknownEntriesForBytes (10 * 1024 * 1024));
    ASSERT_GE (polluted.getSize(), 10u * 1024 * 1024);

    BaseAudioProcessor p;
    restore (p, polluted);
    EXPECT_EQ (snapshot (p), snapshot (source));

    const auto afterPolluted = save (p);
    EXPECT_EQ (StateBlocks::textOf (afterPolluted), StateBlocks::textOf (clean)) << "exactly our parameters, nothing of the unknown entries";

    // A clean restore after the polluted one.
    restore (p, polluted);
    BaseAudioProcessor fresh;
    const auto defaults = save (fresh);
    restore (p, defaults);
    EXPECT_EQ (snapshot (p), snapshot (fresh));
    EXPECT_EQ (StateBlocks::textOf (save (p)), StateBlocks::textOf (defaults));
}

TEST (State, RestoringTheCurrentStateReportsNoChange)
{
    BaseAudioProcessor p;
    *p.masterInParam = 4.0f;
    // The block holds every parameter at the value it already has, so applying it must not call
    // the listener at all.
    const auto block = save (p);

    ChangeCounter counter;
    p.addListener (&counter);
    restore (p, block);
    p.removeListener (&counter);
    EXPECT_EQ (counter.changes, 0);
}

TEST (State, RandomAndTruncatedBlocksNeverCrashOrChangeAnything)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 rng ((std::mt19937::result_type) seed);

    BaseAudioProcessor source;
    randomise (source, rng);
    const auto valid = save (source);

    BaseAudioProcessor p;
    const auto before = snapshot (p);
    std::uniform_int_distribution<int> byte (0, 255);

    // Three thousand blocks, one thousand of each kind chosen by i % 3; the traced seed reproduces
    // any failing block.
    for (int i = 0; i < 3000; ++i)
    {
        juce::MemoryBlock block;

        switch (i % 3)
        {
            case 0: // pure noise, sometimes with a valid header
            {
                // Between 0 and 299 bytes of random data.
                block.setSize ((size_t) (rng() % 300));
                for (size_t j = 0; j < block.getSize(); ++j)
                    block[j] = (char) byte (rng);
                // Half the time, the first 8 bytes are the valid block's magic and length, so
                // restore gets past the header to the noise behind it.
                if (block.getSize() >= 8 && (rng() & 1))
                    std::memcpy (block.getData(), valid.getData(), 8);
                break;
            }
            case 1: // a real block cut short inside its parameters, keeping at least its header
            {
                const auto closingTagAndNull = juce::String ("</parameters>").length() + 1;
                // closingTagAndNull is 14, so keep runs from 8 to size - 15. That cuts at least
                // the trailing zero, the whole "</parameters>" and one more byte, so the root tag
                // is never closed; a 2000-byte block keeps 8 to 1985 bytes.
                const auto keep = 8 + (size_t) rng() % (valid.getSize() - 8 - (size_t) closingTagAndNull);
                block.replaceAll (valid.getData(), keep);
                break;
            }
            default: // a real block with a few bytes of its text corrupted
            {
                block = valid;
                for (int k = 0; k < 4; ++k)
                {
                    // pos runs from 8 to size - 2, so only text bytes are hit; the header and the
                    // trailing zero stay intact.
                    const auto pos = 8 + (size_t) rng() % (valid.getSize() - 9);
                    block[pos] = (char) byte (rng);
                }
                break;
            }
        }

        restore (p, block);

        // Noise and cut blocks must be rejected as a whole, while corrupted text may legitimately
        // set values.
        if (i % 3 != 2 && snapshot (p) != before)
            FAIL() << "block " << i << " changed the parameters";

        if (i % 3 == 2)
        {
            // Corrupted text may still parse; whatever it set must be finite and legal.
            for (auto* param : p.getParameters())
                ASSERT_TRUE (std::isfinite (param->getValue())) << "block " << i;
            BaseAudioProcessor fresh;
            // A null, empty restore must not crash either. Restoring a fresh processor's save then
            // returns p to its defaults, so the next block is compared against the same before
            // values.
            p.setStateInformation (nullptr, 0);
            restore (p, save (fresh));
        }
    }
}
