/*
 * Draws the side-chain toggle as a rounded frame with a gap in its bottom edge and a status text
 * inside, both in one colour. A disabled button takes the disabled colour whatever its toggle
 * state; otherwise the toggle picks the on or off colour. Only while enabled and on is the frame
 * stroked a second time, wide and with a faint radial gradient, as a glow.
 */
#include "SideChainButtonLAF.h"
#include "ui/lookandfeel/TahomaFont.h"

SideChainButtonLAF::SideChainButtonLAF() = default;
SideChainButtonLAF::~SideChainButtonLAF() = default;

void SideChainButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // A 4-pixel inset on every side leaves room for the 5-pixel glow stroke; the clamp keeps tiny
    // buttons from giving negative sizes.
    const auto w = juce::jmax (0.0f, (float) button.getWidth() - 8.0f);
    const auto h = juce::jmax (0.0f, (float) button.getHeight() - 8.0f);

    // A frame with the middle third of its bottom edge left open.
    juce::Path frame;
    // The path starts and ends on the bottom edge, at one third and two thirds of the width, so
    // the middle third stays open: for w = 60 the gap runs from x = 24 to x = 44.
    frame.startNewSubPath (4.0f + w / 3.0f, 4.0f + h);
    frame.lineTo (4.0f, 4.0f + h);
    frame.lineTo (4.0f, 4.0f);
    frame.lineTo (4.0f + w, 4.0f);
    frame.lineTo (4.0f + w, 4.0f + h);
    frame.lineTo (4.0f + w - w / 3.0f, 4.0f + h);
    // Only the four real corners are rounded; the two open ends of the path are not corners and
    // stay square.
    frame = frame.createPathWithRoundedCorners (5.0f);

    const auto enabled = button.isEnabled();
    const auto on = button.getToggleState();
    const auto colour = ! enabled ? disabledColour : (on ? onColour : offColour);

    g.setColour (colour);
    g.strokePath (frame, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // Tahoma in whatever style the font has.
    font = tahomaFont (juce::jmin (h / 1.8f, w / 3.7f), font.getStyleFlags());
    g.setFont (font);

    // The text follows the same precedence as the colour, so a disabled button reads "Disabled"
    // even while its toggle is on.
    const auto text = ! enabled ? "Disabled" : (on ? "S/C On" : "S/C Off");
    g.drawText (text, juce::Rectangle<float> (4.0f, 4.0f, w, h), juce::Justification::centred, true);

    // The gradient is centred near the middle of the button and fades to transparent at (w + 10, h
    // + 10), just past the bottom-right corner.
    g.setGradientFill (juce::ColourGradient (onColour.withAlpha ((juce::uint8) 0x26),
                                             (w + 10.0f) * 0.5f - 1.0f,
                                             (h + 10.0f) * 0.5f - 1.0f,
                                             Palette::transparentWhite(),
                                             w + 10.0f,
                                             h + 10.0f,
                                             true));

    // The 5-pixel stroke lies over the 1-pixel frame already drawn, so the glow spreads about 2
    // pixels to each side of it.
    if (enabled && on)
        g.strokePath (frame, juce::PathStrokeType (5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
