/*
 * Paints a linear slider as a framed box that shows its value as a frequency, whatever style and
 * position it is given. The box has a radial outer fill, an inner vertical gradient and two
 * crossing curves. The text is written in the space below the curves.
 */
#include "InPlaceSliderLAF.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/lookandfeel/TahomaFont.h"

InPlaceSliderLAF::InPlaceSliderLAF() = default;
InPlaceSliderLAF::~InPlaceSliderLAF() = default;

juce::String InPlaceSliderLAF::frequencyText (double hz)
{
    // 999 stays "999 Hz", while 1000 reads "1.0 kHz" and 1500 reads "1.5 kHz".
    if (hz >= 1000.0)
        return juce::String (hz / 1000.0, 1) + " kHz";

    return juce::String (hz) + " Hz";
}

void InPlaceSliderLAF::drawLinearSlider (juce::Graphics& g,
                                         int x,
                                         int y,
                                         int width,
                                         int height,
                                         float,
                                         float,
                                         float,
                                         juce::Slider::SliderStyle,
                                         juce::Slider& slider)
{
    const auto bx = (float) x;
    const auto by = (float) y;
    const auto bw = (float) width;
    const auto bh = (float) height;

    // The outer fill runs radially from the centre to the top-left corner. Only its one-pixel
    // border stays visible around the inner box.
    fillGradient = juce::ColourGradient (Palette::black(),
                                         bx + bw / 2.0f,
                                         by + bh / 2.0f,
                                         Palette::black().brighter (0.15f),
                                         bx,
                                         by,
                                         true);
    g.setGradientFill (fillGradient);
    g.fillRoundedRectangle (bx, by, bw, bh, 3.0f);

    // The inner box is at lightness 0.1 from the top down to 80 per cent of its height, and
    // lightens to 0.2 only over the last fifth.
    juce::ColourGradient box (bodyColour.withLightness (0.1f), bx, by, bodyColour.withLightness (0.2f), bx, by + bh, false);
    box.addColour (0.8, bodyColour.withLightness (0.1f));
    g.setGradientFill (box);
    // jmax keeps the inner box from getting a negative size when the bounds are under 2 pixels.
    g.fillRoundedRectangle (bx + 1.0f, by + 1.0f, juce::jmax (0.0f, bw - 2.0f), juce::jmax (0.0f, bh - 2.0f), 3.0f);

    // Two curves from the top corners that meet under the middle, framing the
    // text like a split between the bands.
    const auto h2 = juce::jmin (bh, bh / 1.8f);
    // For a 36-pixel-high box, h2 is 20. The curves end at y + 20, and the text fills the
    // remaining 16 pixels.
    const auto cx = bx + bw / 2.0f;

    juce::Path left;
    left.startNewSubPath (bx + 5.0f, by + 3.0f);
    // Each curve ends 11 pixels past the centre on the opposite side, so the two cross just above
    // their ends.
    left.quadraticTo (cx, by + h2 - 15.0f, cx + 11.0f, by + h2);

    juce::Path right;
    right.startNewSubPath (bx + bw - 5.0f, by + 3.0f);
    right.quadraticTo (cx, by + h2 - 15.0f, cx - 11.0f, by + h2);

    g.setColour (textColour.withLightness (0.5f));
    g.strokePath (left, juce::PathStrokeType (1.0f));
    g.strokePath (right, juce::PathStrokeType (1.0f));

    // The text uses a fixed 12-point bold font, whatever the box's size.
    g.setFont (tahomaFont (12.0f, juce::Font::bold));
    g.setColour (textColour.withLightness (0.7f));
    g.drawText (frequencyText (slider.getValue()),
                juce::Rectangle<float> (bx, by + h2, bw, bh - h2),
                juce::Justification::centred,
                true);
}
