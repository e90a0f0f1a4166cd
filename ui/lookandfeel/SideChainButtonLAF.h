#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the external side-chain toggle as a frame open at the bottom with
    "S/C On", "S/C Off" or "Disabled" inside, glowing while on.
*/
class SideChainButtonLAF : public juce::LookAndFeel_V4
{
public:
    SideChainButtonLAF();
    ~SideChainButtonLAF() override;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

    /** Reconfigured on every draw. */
    juce::Font font;
    /** Frame and text when on, and the glow base. */
    juce::Colour onColour { Palette::whitesmoke().withAlpha ((juce::uint8) 0xcc) };
    /** Frame and text when disabled. */
    juce::Colour disabledColour { Palette::disabledControl() };
    /** Frame and text when off. */
    juce::Colour offColour { Palette::grey() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SideChainButtonLAF)
};
