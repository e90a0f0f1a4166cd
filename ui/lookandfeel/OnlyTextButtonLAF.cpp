/*
 * Draws a toggle button as bold Tahoma text sized to fit the button, at full colour only while the
 * button is enabled and on, and optionally framed by a rounded box or underlined.
 */
#include "OnlyTextButtonLAF.h"
#include "ui/lookandfeel/TahomaFont.h"

OnlyTextButtonLAF::OnlyTextButtonLAF() = default;
OnlyTextButtonLAF::~OnlyTextButtonLAF() = default;

void OnlyTextButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // A one-pixel inset on each side keeps the 1.5-pixel frame and underline inside the bounds;
    // the clamp stops a button under 2 pixels from producing a negative area.
    const auto w = juce::jmax (0.0f, (float) button.getWidth() - 2.0f);
    const auto h = juce::jmax (0.0f, (float) button.getHeight() - 2.0f);
    const juce::Rectangle<float> area (1.0f, 1.0f, w, h);

    // A boxed label needs room for its frame, hence the smaller font.
    const auto fontHeight = boxed ? juce::jmin (h / 1.85f, w / 5.3f)
                                  : juce::jmin (h / 1.3f, w / 1.7f);
    font = tahomaFont (fontHeight, juce::Font::bold);
    g.setFont (font);

    const auto lit = button.isEnabled() && button.getToggleState();
    g.setColour (lit ? textColour : textColour.darker (0.6f));

    const auto text = button.getButtonText();

    // An empty button text shows "Auto" instead, centred in an area 5 pixels shorter, so it sits a
    // little higher than ordinary text.
    if (text.isEmpty())
        g.drawText ("Auto", juce::Rectangle<float> (1.0f, 1.0f, w, juce::jmax (0.0f, h - 5.0f)), juce::Justification::centred, true);
    else
        g.drawText (text, area, juce::Justification::centred, true);

    if (boxed)
        g.drawRoundedRectangle (area, 3.0f, 1.5f);

    // The underline lies on the bottom edge of the area and covers its middle five sevenths: for w
    // = 70 it runs from x = 11 to x = 61.
    if (underline)
        g.drawLine (1.0f + w / 7.0f, h + 1.0f, 1.0f + w - w / 7.0f, h + 1.0f, 1.5f);
}
