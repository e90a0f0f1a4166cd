#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The gain-reduction needle drawn over a band's meter face.

    Minimal version: the members the editor writes; drawing and peak hold
    arrive with the metering work.
*/
class MeterNeedle : public juce::Component,
                    public juce::Timer
{
public:
    MeterNeedle() = default;
    ~MeterNeedle() override = default;

    void paint (juce::Graphics&) override {}
    void resized() override { needleBounds = getLocalBounds(); }
    void timerCallback() override {}

    float peakReduction = 0.0f;
    int peakHoldCount = 0;
    juce::Rectangle<int> needleBounds;
    juce::Colour needleColour { juce::Colours::indianred.darker (0.1f) };
    float reductionLevel = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterNeedle)
};
