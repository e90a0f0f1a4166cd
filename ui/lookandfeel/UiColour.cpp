/*
 * Maps a colour id to a Palette entry through a switch. Ids 3 and 9 both give the accent, and any
 * id without a case, negative ones included, falls through to black.
 */
#include "UiColour.h"
#include "ui/lookandfeel/Palette.h"

juce::Colour uiColour (int id)
{
    switch (id)
    {
        case 1:
            return Palette::slate();
        case 3:
            return Palette::accent();
        case 4:
            return Palette::midBandDisplay();
        case 5:
            return Palette::highBandDisplay();
        case 6:
            return Palette::lowBandDisplay();
        case 7:
            return Palette::editorBox();
        case 9:
            return Palette::accent();
        case 10:
            // Ids 10 and 14 are fixed steps away from named entries, not entries of their own.
            return Palette::black().brighter (0.3f);
        case 11:
            return Palette::grey();
        case 13:
            return Palette::caption();
        case 14:
            return Palette::whitesmoke().darker (0.5f);
        default:
            return Palette::black();
    }
}
