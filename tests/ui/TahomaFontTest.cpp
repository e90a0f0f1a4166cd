#include "ui/lookandfeel/TahomaFont.h"
#include "EditorFixture.h"
#include "ui/lookandfeel/CompatibleTahomaTypeface.h"

#include <WendrelFonts.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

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

/** Numbers its glyphs as the framework's Windows faces do, by the font's own
    glyph index, not by character: here a character's index is its order of
    first use, from 3 on (a font's first glyphs are .notdef and controls).
    Outlines and advances are those of the face it stands in front of. */
class GlyphIndexedFace : public juce::Typeface
{
public:
    explicit GlyphIndexedFace (juce::Typeface::Ptr faceToWrap)
        : Typeface (faceToWrap->getName(), faceToWrap->getStyle())
        , face (faceToWrap)
    {
    }

    float getAscent() const override { return face->getAscent(); }
    float getDescent() const override { return face->getDescent(); }
    float getHeightToPointsFactor() const override { return face->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override { return face->getStringWidth (text); }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        face->getGlyphPositions (text, glyphs, xOffsets);

        int i = 0;
        for (const auto c : text)
            glyphs.set (i++, indexOf (c));
    }

    bool getOutlineForGlyph (int glyph, juce::Path& path) override
    {
        for (const auto& [c, index] : indices)
            if (index == glyph)
                return face->getOutlineForGlyph ((int) c, path);

        return false;
    }

private:
    int indexOf (juce::juce_wchar c)
    {
        return indices.emplace (c, 3 + (int) indices.size()).first->second;
    }

    juce::Typeface::Ptr face;
    std::map<juce::juce_wchar, int> indices;
};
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

TEST_F (EditorFonts, EveryCharacterDrawnHasTheSourceFacesOutlineHoweverItNumbersItsGlyphs)
{
    if (TahomaFaces::systemHasTahoma())
        GTEST_SKIP() << "the system has a Tahoma of its own";

    // The characters the editor draws in each weight of the compiled-in faces.
    setParam (ParamKey::sidechainMid, 1.0f);
    auto& e = openEditor();
    drawDirectly (e);

    juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true, juce::SoftwareImageType());
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        e.paintEntireComponent (g, true);
    }

    std::set<juce::juce_wchar> drawn[2];
    for (const auto& glyph : recorder.glyphs)
        if (glyph.font.getTypefaceName() == "Tahoma")
            drawn[glyph.font.isBold() ? 1 : 0].insert (glyph.character);

    // Among them the band titles' (regular) and the toggles' (bold).
    for (const auto c : juce::String ("LowBandMidHigh"))
        ASSERT_EQ (drawn[0].count (c), 1u) << juce::String::charToString (c);
    for (const auto c : juce::String ("AutoGainOS8x"))
        ASSERT_EQ (drawn[1].count (c), 1u) << juce::String::charToString (c);

    for (const bool bold : { false, true })
    {
        SCOPED_TRACE (bold ? "bold" : "regular");
        int size = 0;
        const auto* data = WendrelFonts::getNamedResource (bold ? "tahomabd_ttf" : "tahoma_ttf", size);
        ASSERT_NE (data, nullptr);

        // The face as Windows would build it, over a source numbered by glyph
        // index; the compiled-in face here is built over FreeType's face,
        // numbered by character.
        const juce::Typeface::Ptr source (new GlyphIndexedFace (juce::Typeface::createSystemTypefaceFor (data, (size_t) size)));
        CompatibleTahomaTypeface face (source, data, (size_t) size, bold);
        ASSERT_TRUE (face.isUsable());
        auto& reference = *TahomaFaces::embedded (bold);

        // The source's outlines are scaled by one factor, which the advances show.
        const auto scale = face.getStringWidth ("0") / source->getStringWidth ("0");

        for (const auto c : drawn[bold ? 1 : 0])
        {
            const auto text = juce::String::charToString (c);
            SCOPED_TRACE (text);

            juce::Path outline, expected;
            EXPECT_TRUE (face.getOutlineForGlyph ((int) c, outline));
            EXPECT_TRUE (reference.getOutlineForGlyph ((int) c, expected));
            EXPECT_TRUE (outline == expected) << outline.getBounds().toString() << " instead of " << expected.getBounds().toString();
            EXPECT_FLOAT_EQ (face.getStringWidth (text), reference.getStringWidth (text));

            // What the source draws for the character, found as it finds it.
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            source->getGlyphPositions (text, glyphs, offsets);
            ASSERT_EQ (glyphs.size(), 1);
            juce::Path sourceOutline;
            ASSERT_TRUE (source->getOutlineForGlyph (glyphs[0], sourceOutline));

            if (! bold) // the bold face thickens its outlines
            {
                const auto want = sourceOutline.getBounds() * scale;
                const auto got = outline.getBounds();
                EXPECT_NEAR (got.getX(), want.getX(), 1.0e-5f);
                EXPECT_NEAR (got.getY(), want.getY(), 1.0e-5f);
                EXPECT_NEAR (got.getRight(), want.getRight(), 1.0e-5f);
                EXPECT_NEAR (got.getBottom(), want.getBottom(), 1.0e-5f);
            }
        }
    }
}
