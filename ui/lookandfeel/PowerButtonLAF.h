#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a toggle as a power symbol. Minimal version: the flags owners set. */
class PowerButtonLAF : public juce::LookAndFeel_V4
{
public:
    PowerButtonLAF() = default;
    ~PowerButtonLAF() override = default;

    bool inverted = false;
    juce::Colour offColour { juce::Colours::grey };
    juce::Colour onColour { 0xffbaa680 };
};
