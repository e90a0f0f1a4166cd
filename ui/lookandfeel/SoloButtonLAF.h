#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the solo toggle as headphones. Minimal version: its colours. */
class SoloButtonLAF : public juce::LookAndFeel_V4
{
public:
    SoloButtonLAF() = default;
    ~SoloButtonLAF() override = default;

    juce::Colour disabledColour { juce::Colours::grey };
    juce::Colour onColour { 0xffbaa680 };
};
