#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a toggle button as a power symbol, a circle open at the top with a
    bar, which glows while lit. `inverted` makes it light up while the toggle
    is off (a bypass switch that shows "active").
*/
class PowerButtonLAF : public juce::LookAndFeel_V4
{
public:
    PowerButtonLAF();
    ~PowerButtonLAF() override;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

    /** Light up when the toggle is off instead of on. */
    bool inverted = false;
    /** Base of the unlit colour (drawn at alpha 0x99). */
    juce::Colour offColour { Palette::grey() };
    /** Lit colour and glow base. */
    juce::Colour onColour { Palette::buttonLit() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerButtonLAF)
};
