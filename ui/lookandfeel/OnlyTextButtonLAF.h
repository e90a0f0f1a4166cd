#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a toggle as its text only. Minimal version: the flags owners set. */
class OnlyTextButtonLAF : public juce::LookAndFeel_V4
{
public:
    OnlyTextButtonLAF() = default;
    ~OnlyTextButtonLAF() override = default;

    juce::Colour textColour { juce::Colours::grey.brighter (0.7f) };
    bool boxed = false;
    bool underline = false;
    juce::Font font;
};
