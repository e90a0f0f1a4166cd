#include "ui/lookandfeel/TahomaFont.h"
#include "EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
float inkWidth (juce::Typeface& face, juce::juce_wchar character)
{
    juce::Path outline;
    face.getOutlineForGlyph ((int) character, outline);
    return outline.getBounds().getWidth();
}

/** A software renderer that notes the font of every glyph it draws. */
struct GlyphRecorder : juce::LowLevelGraphicsSoftwareRenderer
{
    using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        glyphs.push_back ({ (juce::juce_wchar) glyphNumber, getFont() });
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    struct Glyph
    {
        juce::juce_wchar character;
        juce::Font font;
    };

    std::vector<Glyph> glyphs;
};

void drawDirectly (juce::Component& c)
{
    // Cached images are drawn by renderers of their own.
    c.setBufferedToImage (false);

    for (auto* child : c.getChildren())
        drawDirectly (*child);
}
} // namespace

// Tahoma's own metrics, in font units of 2048 to the em, which the layout was
// made for: Windows ascent 2049 and descent 423, digits 1118 wide in the
// regular face and 1304 in the bold one.
TEST (TahomaFont, CompiledInFacesHaveTahomasNameMetricsAndWeight)
{
    for (const bool bold : { false, true })
    {
        SCOPED_TRACE (bold ? "bold" : "regular");
        const auto face = TahomaFaces::embedded (bold);
        ASSERT_NE (face, nullptr);

        EXPECT_EQ (face->getName(), "Tahoma");
        EXPECT_EQ (face->getStyle(), bold ? "Bold" : "Regular");
        EXPECT_NEAR (face->getAscent(), 2049.0f / 2472.0f, 1.0e-6f);
        EXPECT_NEAR (face->getDescent(), 423.0f / 2472.0f, 1.0e-6f);

        for (const auto* digit : { "0", "1", "5", "9" })
            EXPECT_NEAR (face->getStringWidth (digit), (bold ? 1304.0f : 1118.0f) / 2472.0f, 1.0e-5f) << digit;
    }

    // The bold file's outlines are of regular weight; drawn, bold stems are
    // about twice as thick.
    auto& regular = *TahomaFaces::embedded (false);
    auto& bold = *TahomaFaces::embedded (true);

    for (const auto c : { 'l', 'I', '1' })
    {
        SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar) c));
        EXPECT_GT (inkWidth (bold, (juce::juce_wchar) c), inkWidth (regular, (juce::juce_wchar) c) + 0.06f);
    }
}

TEST (TahomaFont, WithoutASystemTahomaTheFontsUseTheCompiledInFaces)
{
    // A system Tahoma wins, and then the compiled-in faces are not used.
    if (TahomaFaces::systemHasTahoma())
        GTEST_SKIP() << "the system has a Tahoma of its own";

    struct Case
    {
        float height;
        int flags;
    };

    const Case cases[] = { { 12.0f, juce::Font::plain }, { 10.25f, juce::Font::bold }, { 15.4f, juce::Font::plain }, { 11.0f, juce::Font::bold | juce::Font::underlined } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.height) + " / " + juce::String (c.flags));
        const auto bold = (c.flags & juce::Font::bold) != 0;
        const auto font = tahomaFont (c.height, c.flags);

        EXPECT_EQ (font.getTypefacePtr(), TahomaFaces::embedded (bold));
        EXPECT_EQ (font.getTypefaceName(), "Tahoma");
        EXPECT_EQ (font.isBold(), bold);
        EXPECT_EQ (font.isUnderlined(), (c.flags & juce::Font::underlined) != 0);
        EXPECT_EQ (font.getHeight(), c.height);

        // What the band title and the value displays do to it keeps the face.
        EXPECT_EQ (font.withExtraKerningFactor (0.2f).getTypefacePtr(), TahomaFaces::embedded (bold));
        EXPECT_EQ (font.withHeight (c.height * 2.0f).getTypefacePtr(), TahomaFaces::embedded (bold));

        // The fault: asked for by name, "Tahoma" is some other face.
        const juce::Font byName ("Tahoma", c.height, c.flags);
        EXPECT_NE (byName.getTypefacePtr(), font.getTypefacePtr());
        EXPECT_NE (byName.getStringWidthFloat ("Auto Gain 20 Hz"), font.getStringWidthFloat ("Auto Gain 20 Hz"));
    }
}

class EditorFonts : public EditorFixture
{
};

TEST_F (EditorFonts, EveryTahomaTextIsDrawnWithTheCompiledInFaces)
{
    // A system Tahoma wins, and then the compiled-in faces are not used.
    if (TahomaFaces::systemHasTahoma())
        GTEST_SKIP() << "the system has a Tahoma of its own";

    setParam (ParamKey::soloMid, 1.0f);      // the other side-chain switches show "Disabled"
    setParam (ParamKey::sidechainMid, 1.0f); // "S/C On"

    for (const auto& [w, h] : { std::pair { 1000, 700 }, std::pair { 750, 525 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        auto& e = openEditor();
        e.setSize (w, h);
        drawDirectly (e);

        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        GlyphRecorder recorder (image);
        {
            juce::Graphics g (recorder);
            e.paintEntireComponent (g, true);
        }

        // The characters drawn in each face, in drawing order (spaces are not drawn).
        juce::String regularText, boldText;

        for (const auto& glyph : recorder.glyphs)
        {
            const auto face = glyph.font.getTypefacePtr();
            ASSERT_NE (face, nullptr);
            EXPECT_FALSE (face->getName().isEmpty()) << "a face that stands in for a missing one";

            if (glyph.font.getTypefaceName() != "Tahoma")
                continue;

            const auto bold = glyph.font.isBold();
            EXPECT_EQ (face, TahomaFaces::embedded (bold)) << juce::String::charToString (glyph.character);
            (bold ? boldText : regularText) += juce::String::charToString (glyph.character);
        }

        // Texts that the look-and-feels and widgets draw in bold Tahoma...
        for (const auto* text : { "-60dB0dB", "0dB24dB", "-12dB12dB", "OS4x8x", "AutoGain", "Sync", "Auto" })
            EXPECT_TRUE (boldText.contains (text)) << text << " in " << boldText;

        // ...and in regular Tahoma: band titles, side-chain switches, band display labels.
        for (const auto* text : { "LowBand", "MidBand", "HighBand", "S/COn", "Disabled", "20Hz", "16000Hz", "40" })
            EXPECT_TRUE (regularText.contains (text)) << text << " in " << regularText;

        editor.reset();
    }
}
