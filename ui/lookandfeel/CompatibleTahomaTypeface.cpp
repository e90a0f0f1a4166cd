#include "CompatibleTahomaTypeface.h"

#include <cmath>

namespace
{
/** The vertical metrics of a TrueType file, from its head, hhea and OS/2 tables. */
struct FontFileMetrics
{
    int unitsPerEm = 0;
    int hheaAscent = 0, hheaDescent = 0;       // descent negative
    int typoAscent = 0, typoDescent = 0;       // descent negative
    int windowsAscent = 0, windowsDescent = 0; // both positive

    bool isValid() const { return unitsPerEm > 0 && windowsAscent + windowsDescent > 0 && hheaAscent - hheaDescent > 0; }
};

int readU16 (const juce::uint8* p) { return (p[0] << 8) | p[1]; }
int readS16 (const juce::uint8* p) { return (int) (juce::int16) readU16 (p); }
juce::uint32 readU32 (const juce::uint8* p) { return ((juce::uint32) readU16 (p) << 16) | (juce::uint32) readU16 (p + 2); }

FontFileMetrics readMetrics (const void* data, size_t size)
{
    FontFileMetrics m;
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (size < 12)
        return m;

    const auto numTables = readU16 (bytes + 4);

    for (int i = 0; i < numTables; ++i)
    {
        const auto entry = 12 + (size_t) i * 16;

        if (entry + 16 > size)
            return {};

        const auto tag = juce::String::createStringFromData (bytes + entry, 4);
        const auto offset = (size_t) readU32 (bytes + entry + 8);
        const auto length = (size_t) readU32 (bytes + entry + 12);

        if (offset + length > size)
            return {};

        const auto* table = bytes + offset;

        if (tag == "head" && length >= 20)
            m.unitsPerEm = readU16 (table + 18);
        else if (tag == "hhea" && length >= 8)
        {
            m.hheaAscent = readS16 (table + 4);
            m.hheaDescent = readS16 (table + 6);
        }
        else if (tag == "OS/2" && length >= 78)
        {
            m.typoAscent = readS16 (table + 68);
            m.typoDescent = readS16 (table + 70);
            m.windowsAscent = readU16 (table + 74);
            m.windowsDescent = readU16 (table + 76);
        }
    }

    return m;
}

/** The union of copies of a glyph moved around an ellipse: the outline grows
    by about rx sideways and ry up and down. Copies of one outline all wind
    the same way, so under the non-zero rule their sum is their union. */
juce::Path thicken (const juce::Path& glyph, float rx, float ry)
{
    juce::Path result (glyph);

    for (int i = 0; i < 8; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
        result.addPath (glyph, juce::AffineTransform::translation (rx * std::cos (angle), ry * std::sin (angle)));
    }

    result.setUsingNonZeroWinding (true);
    return result;
}
} // namespace

CompatibleTahomaTypeface::CompatibleTahomaTypeface (const void* fontFileData, size_t fontFileSize, bool isBold)
    : CompatibleTahomaTypeface (juce::Typeface::createSystemTypefaceFor (fontFileData, fontFileSize), fontFileData, fontFileSize, isBold)
{
}

CompatibleTahomaTypeface::CompatibleTahomaTypeface (juce::Typeface::Ptr face, const void* fontFileData, size_t fontFileSize, bool isBold)
    : bold (isBold)
{
    const auto metrics = readMetrics (fontFileData, fontFileSize);

    if (face == nullptr || face->getName().isEmpty() || ! metrics.isValid())
    {
        setCharacteristics ("Tahoma", isBold ? "Bold" : "Regular", 0.8f, L' ');
        return;
    }

    source = face;

    // The source measures in units of its ascent minus descent, taken from
    // whichever table FreeType chose: the one whose ascent ratio it reports.
    const auto windowsHeight = (float) (metrics.windowsAscent + metrics.windowsDescent);
    auto sourceHeight = (float) (metrics.hheaAscent - metrics.hheaDescent);
    const auto typoHeight = (float) (metrics.typoAscent - metrics.typoDescent);

    if (typoHeight > 0.0f)
    {
        const auto hheaRatio = (float) metrics.hheaAscent / sourceHeight;
        const auto typoRatio = (float) metrics.typoAscent / typoHeight;

        if (std::abs (source->getAscent() - typoRatio) < std::abs (source->getAscent() - hheaRatio))
            sourceHeight = typoHeight;
    }

    scale = sourceHeight / windowsHeight;
    emPerHeight = (float) metrics.unitsPerEm / windowsHeight;

    setCharacteristics ("Tahoma", isBold ? "Bold" : "Regular", (float) metrics.windowsAscent / windowsHeight, L' ');
}

bool CompatibleTahomaTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    if (source == nullptr)
        return false;

    // The framework's faces number their glyphs in different ways: FreeType's
    // (Linux) by character, Windows' by the font's own glyph index. The source
    // itself says which of its glyphs it draws for the character, and how far
    // it advances.
    juce::Array<int> glyphNumbers;
    juce::Array<float> offsets;
    source->getGlyphPositions (juce::String::charToString (character), glyphNumbers, offsets);

    // Windows marks a character the font lacks with glyph 0xffff.
    if (glyphNumbers.size() != 1 || offsets.size() != 2 || glyphNumbers[0] < 0 || glyphNumbers[0] == 0xffff)
        return false;

    juce::Path outline;

    if (! source->getOutlineForGlyph (glyphNumbers[0], outline))
        return false;

    outline.applyTransform (juce::AffineTransform::scale (scale));

    if (bold && ! outline.isEmpty())
        outline = thicken (outline, boldWidening * emPerHeight, boldHeightening * emPerHeight);

    addGlyph (character, outline, offsets[1] * scale);
    return true;
}
