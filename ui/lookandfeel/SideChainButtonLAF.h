#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the external side-chain toggle. Minimal version: its colours. */
class SideChainButtonLAF : public juce::LookAndFeel_V4
{
public:
    SideChainButtonLAF() = default;
    ~SideChainButtonLAF() override = default;

    juce::Font font;
    juce::Colour onColour { 0xccf5f5f5 };
    juce::Colour disabledColour { 0xff504b43 };
    juce::Colour offColour { juce::Colours::grey };
};
