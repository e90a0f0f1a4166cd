#include "TahomaFont.h"
#include "CompatibleTahomaTypeface.h"

#if __has_include(<WendrelFonts.h>)
#include <WendrelFonts.h>
#define WENDREL_HAS_FONT_DATA 1
#else
#define WENDREL_HAS_FONT_DATA 0
#endif

namespace
{
juce::Typeface::Ptr loadFace (const char* resourceName, bool bold)
{
#if WENDREL_HAS_FONT_DATA
    int size = 0;

    if (const auto* data = WendrelFonts::getNamedResource (resourceName, size); data != nullptr && size > 0)
    {
        const juce::ReferenceCountedObjectPtr<CompatibleTahomaTypeface> face (new CompatibleTahomaTypeface (data, (size_t) size, bold));

        if (face->isUsable())
            return face.get();
    }
#else
    juce::ignoreUnused (resourceName, bold);
#endif

    return nullptr;
}
} // namespace

bool TahomaFaces::systemHasTahoma()
{
    static const bool hasTahoma = juce::Font::findAllTypefaceNames().contains ("Tahoma", true);
    return hasTahoma;
}

juce::Typeface::Ptr TahomaFaces::embedded (bool bold)
{
    // Loaded once; fonts made from them share the faces.
    static const juce::Typeface::Ptr regular = loadFace ("tahoma_ttf", false);
    static const juce::Typeface::Ptr boldFace = loadFace ("tahomabd_ttf", true);
    return bold ? boldFace : regular;
}

juce::Font tahomaFont (float height, int styleFlags)
{
    const auto bold = (styleFlags & juce::Font::bold) != 0;

    if (! TahomaFaces::systemHasTahoma())
    {
        if (auto face = TahomaFaces::embedded (bold))
        {
            // A font made from a typeface keeps it through changes of height,
            // kerning and underline; its name and style are the face's own.
            juce::Font font (face);
            font.setHeight (height);
            font.setUnderline ((styleFlags & juce::Font::underlined) != 0);
            return font;
        }
    }

    return juce::Font ("Tahoma", height, styleFlags);
}
