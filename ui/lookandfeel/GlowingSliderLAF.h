#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws linear sliders as a dark frame with a glowing bar; horizontal sliders
    can also write their value and range ends above the bar.

    One object may serve several sliders: `glowColour` is reset at the start of
    every paint, so nothing carries over from one slider to the next.
*/
class GlowingSliderLAF : public juce::LookAndFeel_V4
{
public:
    GlowingSliderLAF();
    ~GlowingSliderLAF() override;

    void drawLinearSlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPos,
                           float minSliderPos,
                           float maxSliderPos,
                           juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

    /** Write the value and the range ends (horizontal styles only). */
    bool showValueText = false;
    /** Appended to each of those texts. */
    juce::String valueSuffix { "Hz" };
    /** Fill of the frame; its brighter(0.4) outlines it. */
    juce::Colour bodyColour { Palette::black() };
    /** Text colour while the slider is enabled. */
    juce::Colour textColour { Palette::grey().brighter (0.1f) };
    /** Glow and text colour while the slider is disabled. */
    juce::Colour disabledColour { Palette::disabledControl() };
    /** Glow colour of the paint under way; overwritten at the start of each paint. */
    juce::Colour glowColour { Palette::accent() };

private:
    void drawHorizontal (juce::Graphics& g, float w, float h, float t, juce::Slider& slider);
    void drawVertical (juce::Graphics& g, float w, float h, float t);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlowingSliderLAF)
};
