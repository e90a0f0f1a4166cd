#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws every rotary knob: a dark layered body, an optional ring with the
    value arc, a pointer dot and optionally the range ends written underneath.

    Owners set the public members once after construction; the drawing only
    reads them.
*/
class GeneralSliderLAF : public juce::LookAndFeel_V4
{
public:
    GeneralSliderLAF();
    ~GeneralSliderLAF() override;

    void drawRotarySlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPosProportional,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider& slider) override;

    /** Draw the ring track and the value arc around the knob. */
    bool showValueRing = false;
    /** Write the range start and end in dB under the knob. */
    bool showRangeLabels = false;
    /** Value arc and pointer while the slider is disabled. */
    juce::Colour disabledColour { Palette::disabledControl() };
    /** Its darker(0.5) is the value arc and pointer colour while enabled. */
    juce::Colour accentColour { Palette::accent() };

private:
    void drawRangeLabels (juce::Graphics& g, juce::Rectangle<float> area, juce::Slider& slider);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneralSliderLAF)
};
