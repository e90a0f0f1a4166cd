#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small read-out under a list knob: its entry text, "Auto" or a note value.

    Minimal version: the fields its owner writes; the drawing arrives with the
    metering work.
*/
class ValueDisplayScreen : public juce::Component
{
public:
    ValueDisplayScreen() { setBufferedToImage (true); }
    ~ValueDisplayScreen() override = default;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    juce::ColourGradient screenGradient;
    float noteIndex = 0.0f;
    bool showsNoteValue = false;
    juce::String valueText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueDisplayScreen)
};
