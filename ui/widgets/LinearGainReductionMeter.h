#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
    /** A bar hanging from the top for a gain reduction of 0 to -60 dB.

        Minimal version: the members only.
    */
    class LinearGainReductionMeter : public juce::Component,
                                     public juce::Timer
    {
    public:
        LinearGainReductionMeter() = default;
        ~LinearGainReductionMeter() override = default;

        void paint (juce::Graphics&) override {}
        void timerCallback() override {}

        float reductionLevel = 0.0f;
        float peakReduction = 0.0f;
        int peakHoldCount = 0;
        float peakLineThickness = 0.0f;
        juce::Colour backgroundColour;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearGainReductionMeter)
    };
} // namespace Gui
