/*
 * Paints linear sliders over the slider's whole local bounds, ignoring the rectangle and positions
 * handed in. The fill proportion comes from the value. The horizontal or vertical helper then
 * draws a framed track, a solid bar and a gradient halo over it. The horizontal helper can also
 * write the texts.
 */
#include "GlowingSliderLAF.h"
#include "ui/lookandfeel/Palette.h"

namespace
{
bool isHorizontal (juce::Slider::SliderStyle style)
{
    // LinearBar counts as horizontal, and LinearBarVertical counts as vertical in the check below.
    return style == juce::Slider::LinearHorizontal
           || style == juce::Slider::LinearBar
           || style == juce::Slider::TwoValueHorizontal
           || style == juce::Slider::ThreeValueHorizontal;
}

bool isVertical (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearVertical
           || style == juce::Slider::LinearBarVertical
           || style == juce::Slider::TwoValueVertical
           || style == juce::Slider::ThreeValueVertical;
}
} // namespace

GlowingSliderLAF::GlowingSliderLAF() = default;
GlowingSliderLAF::~GlowingSliderLAF() = default;

void GlowingSliderLAF::drawLinearSlider (juce::Graphics& g,
                                         int,
                                         int,
                                         int,
                                         int,
                                         float,
                                         float,
                                         float,
                                         juce::Slider::SliderStyle style,
                                         juce::Slider& slider)
{
    // Rotary and other non-linear styles paint nothing at all.
    if (! isHorizontal (style) && ! isVertical (style))
        return;

    // The bar follows the value linearly, whatever skew the slider has, so the
    // proportion comes from the value itself rather than the slider position.
    const auto value = (float) slider.getValue();
    const auto minimum = (float) slider.getMinimum();
    const auto maximum = (float) slider.getMaximum();
    // With a minimum of 20, a maximum of 20000 and a value of 500, t is 480 / 19980, which is
    // about 0.024.
    const auto t = (value - minimum) / (maximum - minimum);

    // Set on every paint: Mix and Drive share this object and only Drive can
    // be disabled, so a colour left over from one must not reach the other.
    glowColour = slider.isEnabled() ? Palette::accent() : disabledColour;

    // The sizes come from the slider itself, so the drawing starts at its origin.
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();

    if (isHorizontal (style))
        drawHorizontal (g, w, h, t, slider);
    else
        drawVertical (g, w, h, t);
}

void GlowingSliderLAF::drawHorizontal (juce::Graphics& g, float w, float h, float t, juce::Slider& slider)
{
    // For a 200 by 50 slider the frame is inset by 4 sideways and 18 vertically, which leaves a
    // frame 192 wide and 14 high.
    const auto frame = juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (0.02f * w, 0.36f * h);

    g.setColour (bodyColour);
    g.fillRoundedRectangle (frame, 8.0f);
    g.setColour (bodyColour.brighter (0.4f));
    g.drawRoundedRectangle (frame, 8.0f, 1.0f);

    // For that frame the track is inset by about 7.7 and 5, and the halo area grows from the track
    // by 3.5 on every side.
    const auto track = frame.reduced (0.04f * frame.getWidth(), 0.36f * frame.getHeight());
    const auto glowArea = track.expanded (0.25f * frame.getHeight(), 0.25f * frame.getHeight());
    // p is an absolute x position, not a width measured from the track's start.
    const auto p = track.getX() + track.getWidth() * t;

    g.setColour (glowColour);
    // The cap at the track's width keeps the bar inside the track near the top of the range.
    g.fillRoundedRectangle (track.getX(), track.getY(), juce::jmin (track.getWidth(), p - 7.0f), track.getHeight(), 3.0f);

    // A linear gradient from the halo's centre up to its top edge: faint in the middle and
    // brighter and more opaque towards the top.
    g.setGradientFill (juce::ColourGradient (glowColour.withAlpha (0.1f),
                                             glowArea.getCentre(),
                                             glowColour.withLightness (1.5f).withAlpha (0.3f),
                                             { glowArea.getCentreX(), glowArea.getY() },
                                             false));
    g.fillRoundedRectangle (glowArea.getX(), glowArea.getY(), juce::jmin (glowArea.getWidth(), p + 1.0f), glowArea.getHeight(), 5.0f);

    if (! showValueText)
        return;

    // Height is the smaller of h / 4 and w / 12. A 200 by 50 slider gives min(12.5, 16.7), which
    // is 12.5.
    g.setFont (g.getCurrentFont().withHeight (juce::jmin (h / 4.0f, w / 12.0f)));
    g.setColour (slider.isEnabled() ? textColour : disabledColour);

    const juce::Rectangle<float> area (0.0f, 0.0f, w, h);
    // All three texts share the full area and differ only in justification. The value is written
    // with one decimal, and the range ends in their default form.
    g.drawText (juce::String (slider.getValue(), 1) + valueSuffix, area, juce::Justification::centredTop, true);
    g.drawText (juce::String (slider.getMinimum()) + valueSuffix, area, juce::Justification::topLeft, true);
    g.drawText (juce::String (slider.getMaximum()) + valueSuffix, area, juce::Justification::topRight, true);
}

void GlowingSliderLAF::drawVertical (juce::Graphics& g, float w, float h, float t)
{
    // For a 40 by 200 slider the frame is inset by 12.8 sideways and 1 vertically, which leaves a
    // column 14.4 wide and 198 high.
    const auto frame = juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (0.32f * w, 0.005f * h);

    g.setColour (bodyColour);
    g.fillRoundedRectangle (frame, 6.0f);
    g.setColour (bodyColour.brighter (0.4f));
    g.drawRoundedRectangle (frame, 6.0f, 1.0f);

    // The track keeps the middle quarter of the frame's width, about 3.5 pixels here, and leaves 6
    // per cent of its height at each end.
    const auto track = frame.reduced (0.38f * frame.getWidth(), 0.06f * frame.getHeight());
    const auto glowArea = track.expanded (0.2f * frame.getWidth(), 0.05f * frame.getHeight());
    // p grows with t and is used as the bar's height, so the bar rises from the track's bottom as
    // the value increases.
    const auto p = track.getY() + track.getHeight() * t;

    const auto bar = juce::jmin (track.getHeight(), p - 5.0f);
    g.setColour (glowColour);
    g.fillRoundedRectangle (track.getX(), track.getBottom() - bar, track.getWidth(), bar, 2.0f);

    const auto halo = juce::jmin (glowArea.getHeight(), p + 4.0f);
    // The last argument makes this gradient radial, from the halo's centre out to its top centre.
    g.setGradientFill (juce::ColourGradient (glowColour.withAlpha (0.3f),
                                             glowArea.getCentre(),
                                             glowColour.withLightness (1.5f).withAlpha (0.15f),
                                             { glowArea.getCentreX(), glowArea.getY() },
                                             true));
    // Like the bar, the halo is anchored at the bottom and grows upward.
    g.fillRoundedRectangle (glowArea.getX(), glowArea.getBottom() - halo, glowArea.getWidth(), halo, 4.0f);
}
