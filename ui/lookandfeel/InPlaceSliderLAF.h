#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a horizontal slider as a dark box with its frequency written inside
    and no thumb; the value shows only as text.
*/
class InPlaceSliderLAF : public juce::LookAndFeel_V4
{
public:
    InPlaceSliderLAF();
    ~InPlaceSliderLAF() override;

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

    /** Text for a frequency in Hz: "500 Hz", "999.9 Hz", "2.5 kHz". */
    static juce::String frequencyText (double hz);

    /** Background gradient, rebuilt at every paint. */
    juce::ColourGradient fillGradient;
    /** Base of the box gradient. */
    juce::Colour bodyColour { Palette::black().brighter (0.1f) };
    /** Base of the curve and text colours. */
    juce::Colour textColour { Palette::whitesmoke() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InPlaceSliderLAF)
};
