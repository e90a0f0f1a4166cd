/*
 * Draws the read-out. getDisplayText turns the fields the owner sets into a string, and paint
 * builds the screen from the current bounds: an outer rounded gradient, an inner screen inset by
 * two pixels, corner bevel lines, the bold text, and a faint sheen over everything. screenGradient
 * is overwritten twice on each paint.
 */
#include "ValueDisplayScreen.h"
#include "engine/AutoTimeEntry.h"
#include "engine/FloatEquality.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/lookandfeel/TahomaFont.h"

ValueDisplayScreen::ValueDisplayScreen()
{
    // The read-out changes only when its knob moves; cache the drawing.
    setBufferedToImage (true);
}

ValueDisplayScreen::~ValueDisplayScreen() = default;

juce::String ValueDisplayScreen::getDisplayText() const
{
    if (showsNoteValue)
    {
        static const char* const noteNames[] = { "1/32", "1/16", "1/8", "1/4", "1/2", "1/1" };

        // Only an index exactly equal to 0 to 5 gets a note name. Any other value is printed with
        // %f, so 2.5 shows as "2.500000".
        for (int i = 0; i < 6; ++i)
            if (exactlyEqual (noteIndex, (float) i))
                return noteNames[i];

        return juce::String::formatted ("%f", (double) noteIndex);
    }

    // The automatic entry is recognised by its text matching AutoTimeEntry::text(), and is then
    // shown as "Auto".
    if (valueText == AutoTimeEntry::text())
        return "Auto";

    return valueText;
}

float ValueDisplayScreen::fontHeightFor (float width, float height)
{
    // Takes the smallest of the three limits. For a 40 by 18 display, min(11, 10, 11.43) gives a
    // height of 10.
    return juce::jmin (11.0f, height / 1.8f, width / 3.5f);
}

void ValueDisplayScreen::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Clamped at zero so a display smaller than four pixels gets an empty inner screen rather than
    // a negative size.
    const float iw = juce::jmax (w - 4.0f, 0.0f);
    const float ih = juce::jmax (h - 4.0f, 0.0f);

    screenGradient = juce::ColourGradient (Palette::black().brighter (0.1f), w * 0.5f, h * 0.5f, Palette::black().brighter (0.2f), 0.0f, 0.0f, true);
    g.setGradientFill (screenGradient);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    screenGradient = juce::ColourGradient (Palette::black(), iw * 0.5f + 2.0f, ih * 0.5f + 2.0f, Palette::black().brighter (0.1f), 2.0f, 2.0f, true);
    g.setGradientFill (screenGradient);
    g.fillRect (2.0f, 2.0f, iw, ih);

    // Bevel: join the outer corners to the inner screen.
    g.setColour (Palette::black());
    g.drawLine (0.0f, 0.0f, 2.0f, 2.0f, 1.0f);
    g.drawLine (0.0f, h, 2.0f, ih + 2.0f, 1.0f);
    g.drawLine (w, 0.0f, iw + 2.0f, 2.0f, 1.0f);
    g.drawLine (w, h, iw + 2.0f, ih + 2.0f, 1.0f);

    g.setColour (Palette::white().withAlpha ((juce::uint8) 0xb2));
    g.setFont (tahomaFont (fontHeightFor (w, h), juce::Font::bold));
    g.drawText (getDisplayText(), juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, true);

    // Drawn last so the sheen lies over the text as well as the screen.
    g.setGradientFill (juce::ColourGradient (Palette::white().withAlpha ((juce::uint8) 0x1a), w * 0.5f, 0.0f, Palette::white().withAlpha ((juce::uint8) 0x0d), w * 0.5f, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
}

void ValueDisplayScreen::resized()
{
}
