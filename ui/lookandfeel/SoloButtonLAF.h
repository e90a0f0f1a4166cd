#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the solo toggle as a pair of headphones. */
class SoloButtonLAF : public juce::LookAndFeel_V4
{
public:
    SoloButtonLAF();
    ~SoloButtonLAF() override;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

    /** Drawn darkened by 0.6 while the button is disabled. */
    juce::Colour disabledColour { Palette::grey() };
    /** Icon colour when on. */
    juce::Colour onColour { Palette::buttonLit() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoloButtonLAF)
};
