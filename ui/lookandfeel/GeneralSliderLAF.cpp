/*
 * Paints a rotary knob as concentric filled circles sized from the smaller half of the given
 * bounds, then a pointer dot turned to the value's angle. The ring and the range labels depend on
 * the public flags, and the labels come from a private helper. The value arc and the pointer share
 * one colour.
 */
#include "GeneralSliderLAF.h"
#include "ui/lookandfeel/TahomaFont.h"

GeneralSliderLAF::GeneralSliderLAF() = default;
GeneralSliderLAF::~GeneralSliderLAF() = default;

void GeneralSliderLAF::drawRotarySlider (juce::Graphics& g,
                                         int x,
                                         int y,
                                         int width,
                                         int height,
                                         float sliderPosProportional,
                                         float rotaryStartAngle,
                                         float rotaryEndAngle,
                                         juce::Slider& slider)
{
    // Integer halves are taken before the minimum, so a 101 by 60 area gives a radius of 30, and a
    // 101 by 200 area gives 50.
    const auto radius = (float) juce::jmin (width / 2, height / 2);
    const auto cx = (float) x + 0.5f * (float) width;
    const auto cy = (float) y + 0.5f * (float) height;
    // Linear between the two rotary angles. With a start of -2.4, an end of 2.4 and a position of
    // 0.5, the angle is 0.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    auto fillCircle = [&] (float r)
    { g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r); };

    // The body: a black rim, a bevel lit from above, a black groove and the cap.
    const auto r1 = 0.6f * radius;
    // Each radius is a fraction of the previous one. With R = 50 the rim is 30, the bevel 28.5,
    // the groove about 23.65 and the cap about 21.76.
    const auto r2 = 0.95f * r1;
    const auto r3 = 0.83f * r2;
    const auto r4 = 0.92f * r3;

    g.setColour (Palette::black());
    fillCircle (r1);

    // The gradient spans the whole bounds from bottom to top, so the bevel circle only sees its
    // middle band.
    g.setGradientFill (juce::ColourGradient (Palette::black().withLightness (0.1f),
                                             (float) x,
                                             (float) (y + height),
                                             Palette::black().withLightness (0.6f),
                                             (float) x,
                                             (float) y,
                                             false));
    fillCircle (r2);

    g.setColour (Palette::black());
    fillCircle (r3);

    g.setColour (Palette::knobCentre());
    fillCircle (r4);

    const auto arcColour = slider.isEnabled() ? accentColour.darker (0.5f) : disabledColour;

    if (showValueRing)
    {
        // The ring sits just outside the body: an inner proportion above 1 puts
        // the band between 0.7 R and 0.77 R.
        const juce::Rectangle<float> ring (cx - 0.7f * radius, cy - 0.7f * radius, 1.4f * radius, 1.4f * radius);

        juce::Path track;
        // The whole track is filled faintly first, and the value arc is painted over part of it.
        track.addPieSegment (ring, rotaryStartAngle, rotaryEndAngle, 1.1f);
        g.setColour (Palette::black().withAlpha (0.1f));
        g.fillPath (track);

        juce::Path valueArc;
        valueArc.addPieSegment (ring, rotaryStartAngle, angle, 1.1f);
        g.setColour (arcColour);
        g.fillPath (valueArc);
    }

    juce::Path pointer;
    // The dot's centre lies 0.225 R above the origin, in the knob's own coordinates, so an angle
    // of 0 puts it straight above the knob's centre.
    pointer.addEllipse (-0.075f * radius, -0.3f * radius, 0.15f * radius, 0.15f * radius);
    g.setColour (arcColour);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));

    if (showRangeLabels)
        drawRangeLabels (g, { (float) x, (float) y, (float) width, (float) height }, slider);
}

void GeneralSliderLAF::drawRangeLabels (juce::Graphics& g, juce::Rectangle<float> area, juce::Slider& slider)
{
    // The font and the boxes scale with the smaller half-side. An 80 by 80 area gives s = 40 and a
    // 10-point font.
    const auto s = juce::jmin (0.5f * area.getWidth(), 0.5f * area.getHeight());

    g.setFont (tahomaFont (0.25f * s, juce::Font::bold));
    g.setColour (Palette::whitesmoke().withAlpha (0.5f));

    // The boxes keep a fixed height of 14 pixels so the labels sit on the
    // knob's lower edge at every size.
    const auto ah = (double) area.getHeight();
    // The boxes start at 80 per cent of the height, so y 0 and height 80 give a top of 64.
    const auto top = (int) ((double) area.getY() + ah - 0.2 * ah);
    const auto boxWidth = (int) s;

    const juce::Rectangle<int> left ((int) area.getX(), top, boxWidth, 14);
    // The left box starts at the area's left edge and the right box at its centre, each s wide. In
    // a square area that splits the width in two.
    const juce::Rectangle<int> right ((int) ((double) area.getX() + 0.5 * (double) area.getWidth()), top, boxWidth, 14);

    // A text too wide for its box ends in an ellipsis.
    g.drawText (juce::String (slider.getMinimum()) + " dB", left, juce::Justification::centred, true);
    g.drawText (juce::String (slider.getMaximum()) + " dB", right, juce::Justification::centred, true);
}
