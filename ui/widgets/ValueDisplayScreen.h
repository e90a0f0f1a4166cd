#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small dark read-out under a list knob: shows the knob's entry as text,
    "Auto" for the automatic entry, or a note value such as "1/8" for the
    synced release. Passive: the owner writes the fields and repaints. */
class ValueDisplayScreen : public juce::Component
{
public:
    ValueDisplayScreen();
    ~ValueDisplayScreen() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The text that paint shows for the current fields. */
    juce::String getDisplayText() const;

    /** Font height used for a display of the given size. */
    static float fontHeightFor (float width, float height);

    juce::ColourGradient screenGradient;
    float noteIndex = 0.0f;
    bool showsNoteValue = false;
    juce::String valueText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueDisplayScreen)
};
