#include "engine/BaseAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
    std::vector<float> snapshot (juce::AudioProcessor& p)
    {
        std::vector<float> values;
        for (auto* param : p.getParameters())
            values.push_back (param->getValue());
        return values;
    }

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

    /** Wraps text the way the framework wraps XML state, with an optional forged length. */
    juce::MemoryBlock wrap (const juce::String& text, std::optional<juce::uint32> lengthField = {})
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        const auto utf8 = text.toRawUTF8();
        const auto len = (juce::uint32) std::strlen (utf8);
        out.writeInt ((int) lengthField.value_or (len));
        out.write (utf8, len);
        out.writeByte (0);
        out.flush();
        return block;
    }

    juce::String paramXml (const juce::String& root, const juce::String& children)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + root + ">" + children + "</" + root + ">";
    }

    /** Sets every parameter to a random legal (snapped) value. */
    void randomise (juce::AudioProcessor& p, std::mt19937& rng)
    {
        std::uniform_real_distribution<float> dist (0.0f, 1.0f);
        for (auto* param : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (dist (rng))));
        }
    }

    struct ChangeCounter : juce::AudioProcessorListener
    {
        int changes = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };
} // namespace

TEST (State, SaveThenRestoreReproducesEveryValue)
{
    const auto seed = std::random_device {}();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 rng (seed);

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

    ASSERT_GT (size, 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (bytes + 8), size - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <parameters>")) << text.substring (0, 80);
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.contains ("<PARAM id=\"Master Bypass\" value=\"0.0\"/>")) << text;

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 63);
}

TEST (State, UpperCaseRootRestoresAndKeepsOurSpelling)
{
    BaseAudioProcessor p;
    restore (p, wrap (paramXml ("PARAMETERS", "<PARAM id=\"Master In\" value=\"6.5\"/>")));
    EXPECT_FLOAT_EQ (p.masterInParam->get(), 6.5f);

    const auto block = save (p);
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
    cases.push_back ({ "other root tag", wrap (paramXml ("settings", "<PARAM id=\"Master In\" value=\"6.5\"/>")) });
    cases.push_back ({ "length field 0", wrap (valid, 0u) });
    cases.push_back ({ "length with top bit set", wrap (valid, 0x80000010u) });
    cases.push_back ({ "not XML", wrap ("this is not xml at all") });
    cases.push_back ({ "empty", juce::MemoryBlock() });

    auto eightBytes = wrap (valid);
    eightBytes.setSize (8);
    cases.push_back ({ "8 bytes", eightBytes });

    auto badMagic = wrap (valid);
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

TEST (State, MissingChildrenKeepTheirValuesAndUnknownChildrenSurvive)
{
    BaseAudioProcessor p;
    *p.masterBypassParam = true;

    restore (p, wrap (paramXml ("parameters", "<PARAM id=\"Master In\" value=\"-3\"/><PARAM id=\"Future Knob\" value=\"42\"/>")));
    EXPECT_FLOAT_EQ (p.masterInParam->get(), -3.0f);
    EXPECT_TRUE (p.masterBypassParam->get()) << "no child for Master Bypass: it keeps its value";

    const auto block = save (p);
    const juce::String text (juce::CharPointer_UTF8 (static_cast<const char*> (block.getData()) + 8), block.getSize() - 9);
    EXPECT_TRUE (text.contains ("<PARAM id=\"Future Knob\" value=\"42\"/>"));

    BaseAudioProcessor other;
    restore (other, block);
    EXPECT_EQ (snapshot (other), snapshot (p));
}

TEST (State, OutOfRangeValuesAreLimitedAndNonFiniteOnesIgnored)
{
    BaseAudioProcessor p;
    *p.lowMidCrossoverParam = 700.0f;
    *p.masterOutParam = 2.0f;
    restore (p, wrap (paramXml ("parameters",
                                "<PARAM id=\"Master In\" value=\"99\"/>"
                                "<PARAM id=\"Low Mid CrossoverFreq\" value=\"nan\"/>"
                                "<PARAM id=\"Master Out\" value=\"-inf\"/>"
                                "<PARAM id=\"Ratio Low Band\" value=\"2.6\"/>")));

    EXPECT_FLOAT_EQ (p.masterInParam->get(), 12.0f);
    EXPECT_FLOAT_EQ (p.lowMidCrossoverParam->get(), 700.0f);
    EXPECT_FLOAT_EQ (p.masterOutParam->get(), 2.0f);
    EXPECT_EQ (p.compressors[0].ratioParam->getIndex(), 3);

    for (auto* param : p.getParameters())
        EXPECT_TRUE (std::isfinite (param->getValue())) << param->getName (100);
}

TEST (State, RestoringTheCurrentStateReportsNoChange)
{
    BaseAudioProcessor p;
    *p.masterInParam = 4.0f;
    const auto block = save (p);

    ChangeCounter counter;
    p.addListener (&counter);
    restore (p, block);
    p.removeListener (&counter);
    EXPECT_EQ (counter.changes, 0);
}

TEST (State, RandomAndTruncatedBlocksNeverCrashOrChangeAnything)
{
    const auto seed = std::random_device {}();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 rng (seed);

    BaseAudioProcessor source;
    randomise (source, rng);
    const auto valid = save (source);

    BaseAudioProcessor p;
    const auto before = snapshot (p);
    std::uniform_int_distribution<int> byte (0, 255);

    for (int i = 0; i < 3000; ++i)
    {
        juce::MemoryBlock block;

        switch (i % 3)
        {
            case 0: // pure noise, sometimes with a valid header
            {
                block.setSize ((size_t) (rng() % 300));
                for (size_t j = 0; j < block.getSize(); ++j)
                    block[j] = (char) byte (rng);
                if (block.getSize() >= 8 && (rng() & 1))
                    std::memcpy (block.getData(), valid.getData(), 8);
                break;
            }
            case 1: // a real block cut short inside its parameters, keeping at least its header
            {
                const auto closingTagAndNull = juce::String ("</parameters>").length() + 1;
                const auto keep = 8 + (size_t) (rng() % (valid.getSize() - 8 - closingTagAndNull));
                block.replaceAll (valid.getData(), keep);
                break;
            }
            default: // a real block with a few bytes of its text corrupted
            {
                block = valid;
                for (int k = 0; k < 4; ++k)
                {
                    const auto pos = 8 + (size_t) (rng() % (valid.getSize() - 9));
                    block[pos] = (char) byte (rng);
                }
                break;
            }
        }

        restore (p, block);

        if (i % 3 != 2 && snapshot (p) != before)
            FAIL() << "block " << i << " changed the parameters";

        if (i % 3 == 2)
        {
            // Corrupted text may still parse; whatever it set must be finite and legal.
            for (auto* param : p.getParameters())
                ASSERT_TRUE (std::isfinite (param->getValue())) << "block " << i;
            BaseAudioProcessor fresh;
            p.setStateInformation (nullptr, 0);
            restore (p, save (fresh));
        }
    }
}
