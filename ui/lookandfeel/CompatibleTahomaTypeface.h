#pragma once

#include <juce_graphics/juce_graphics.h>

/** A "Tahoma" typeface made from a Tahoma-compatible font file, sized and
    weighted the way Windows draws the real one.

    Two things keep such a file from standing in for Tahoma as it is:
    - FreeType (which the framework uses on Linux) scales a face by its
      typographic ascent and descent when the file asks for that, while
      Windows, and so the editor's layout, uses the face's Windows ascent and
      descent; with the compatible faces every text came out about a quarter
      larger than on Windows, and several no longer fitted their boxes. Glyphs
      and advances are rescaled here to the Windows metrics, and the ascent
      is the Windows one, so texts also sit on the same baseline.
    - The compatible bold file carries bold advances and bold bitmaps for a few
      pixel sizes, but outlines of regular weight, and the framework draws
      outlines only. The bold face thickens every outline here, more across
      than up and down, as a bold design does.
*/
class CompatibleTahomaTypeface : public juce::CustomTypeface
{
public:
    /** Makes the regular or the bold face from a font file in memory; the
        framework's face made from it keeps a copy of the data. */
    CompatibleTahomaTypeface (const void* fontFileData, size_t fontFileSize, bool bold);

    /** The same over a given face made from that file (the framework's own
        face for the platform, or a stand-in that numbers its glyphs another
        way); null leaves the face without glyphs. */
    CompatibleTahomaTypeface (juce::Typeface::Ptr source, const void* fontFileData, size_t fontFileSize, bool bold);

    /** False when the font file could not be read; the face then has no glyphs. */
    bool isUsable() const { return source != nullptr; }

    /** Extra stroke width on each side of a bold outline, across and along,
        as fractions of the em. */
    static constexpr float boldWidening = 0.04f;
    static constexpr float boldHeightening = 0.02f;

private:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

    juce::Typeface::Ptr source;
    bool bold = false;
    float scale = 1.0f; // source units of height to ours
    float emPerHeight = 1.0f;
};
