#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the rotary knobs. Minimal version: the switches and colours owners set. */
class GeneralSliderLAF : public juce::LookAndFeel_V4
{
public:
    GeneralSliderLAF() = default;
    ~GeneralSliderLAF() override = default;

    bool showValueRing = false;
    bool showRangeLabels = false;
    juce::Colour disabledColour { 0xff504b43 };
    juce::Colour accentColour { 0xffa0e7e5 };
};
