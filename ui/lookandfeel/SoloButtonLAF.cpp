/*
 * Draws the solo toggle as headphones: a thick arc for the headband, open at the bottom, and two
 * filled circles for the ear cups, all in one colour. That colour is disabledColour darkened by
 * 0.6 while disabled, onColour while on, and black brightened by 0.05 while off.
 */
#include "SoloButtonLAF.h"

SoloButtonLAF::SoloButtonLAF() = default;
SoloButtonLAF::~SoloButtonLAF() = default;

void SoloButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto width = juce::jmax (0, button.getWidth() - 4);
    const auto height = juce::jmax (0, button.getHeight() - 4);
    // The headband sits in a square of side size, centred within a 2-pixel inset.
    const auto size = juce::jmin (height, width);
    const auto x0 = 2 + (width - size) / 2;
    const auto y0 = 2 + (height - size) / 2;
    // Both divisions are integer ones, so the cup diameter is a whole number: 30 by 30 usable
    // pixels give cups 10 across.
    const auto cup = (float) juce::jmin (height / 3, width / 3);
    // The gap grows with height: a usable height of 20 gives 54 degrees on each side of six
    // o'clock, so the arc runs from 54 to 306 degrees and leaves 108 degrees open.
    const auto gapDegrees = (float) (height * 2.7);

    if (! button.isEnabled())
        g.setColour (disabledColour.darker (0.6f));
    else
        g.setColour (button.getToggleState() ? onColour : Palette::black().brighter (0.05f));

    // The headband: a circle turned upside down so that the angles count from
    // six o'clock, open at the bottom where the ear cups hang.
    constexpr auto degreesToRadians = 0.017453292f;
    juce::Path headband;
    headband.addCentredArc ((float) (x0 + size / 2),
                            (float) (y0 + size / 2),
                            (float) (size / 2),
                            (float) (size / 2),
                            juce::MathConstants<float>::pi,
                            gapDegrees * degreesToRadians,
                            (360.0f - gapDegrees) * degreesToRadians,
                            true);
    // The band is a seventh of the width thick, rounded down, and butt ends keep it from closing
    // the gap.
    g.strokePath (headband, juce::PathStrokeType ((float) (width / 7), juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    // Both cups start two thirds of the way down. The left one is pushed 5% of the width outside
    // the square; the right one starts 25% of the width in from the square's right edge.
    const auto cupTop = (float) (y0 + height / 1.5);
    g.fillEllipse ((float) (x0 - 0.05 * width), cupTop, cup, cup);
    g.fillEllipse ((float) (x0 + size - 0.25 * width), cupTop, cup, cup);
}
