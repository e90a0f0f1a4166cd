#include "PowerButtonLAF.h"

PowerButtonLAF::PowerButtonLAF() = default;
PowerButtonLAF::~PowerButtonLAF() = default;

void PowerButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    using juce::MathConstants;

    const auto width = juce::jmax (0, button.getWidth() - 8);
    const auto height = juce::jmax (0, button.getHeight() - 8);
    const auto size = juce::jmin (width, height) - 6;
    const auto x0 = 4 + (width - size) / 2;
    const auto y0 = 4 + (height - size) / 2;
    const auto cx = (float) (x0 + size / 2);
    const auto cy = (float) (y0 + size / 2);
    const auto radius = (float) (size / 2);

    // The circle is open by 60 degrees at the top, where the bar comes down;
    // on a very small button the arc vanishes and only the bar remains.
    juce::Path symbol;
    symbol.addCentredArc (cx, cy, radius, radius, 0.0f, MathConstants<float>::pi / 6.0f, 11.0f * MathConstants<float>::pi / 6.0f, true);
    symbol.startNewSubPath (cx, (float) y0);
    symbol.lineTo (cx, cy);

    const auto lit = button.isEnabled() && (inverted ? ! button.getToggleState() : button.getToggleState());

    g.setColour (lit ? onColour : offColour.withAlpha ((juce::uint8) 0x99));
    g.strokePath (symbol, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    if (! lit)
        return;

    // The glow fades from the symbol's centre towards just above the button.
    const auto gx = (float) ((width + 16) / 2 - 4);
    const auto gy = (float) ((height + 16) / 2 - 4);
    g.setGradientFill (juce::ColourGradient (onColour.withAlpha ((juce::uint8) 0x1a),
                                             gx,
                                             gy,
                                             onColour.withLightness (1.0f).withAlpha ((juce::uint8) 0x0d),
                                             gx,
                                             -4.0f,
                                             false));
    g.strokePath (symbol, juce::PathStrokeType (6.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
