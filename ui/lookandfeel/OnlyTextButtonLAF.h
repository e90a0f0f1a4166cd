#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a toggle button as its bold text only: bright when on, dim when off,
    optionally boxed or underlined.
*/
class OnlyTextButtonLAF : public juce::LookAndFeel_V4
{
public:
    OnlyTextButtonLAF();
    ~OnlyTextButtonLAF() override;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

    /** Text colour when enabled and on; darker(0.6) of it otherwise. */
    juce::Colour textColour { Palette::grey().brighter (0.7f) };
    /** Draw a rounded box around the button and use the smaller font. */
    bool boxed = false;
    /** Draw a line under the text. */
    bool underline = false;
    /** Reconfigured on every draw. */
    juce::Font font;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlyTextButtonLAF)
};
