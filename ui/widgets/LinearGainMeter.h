#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
    /** One vertical level bar, -60 dB empty to 0 dB full, with a peak line.

        Minimal version: the members its owners write and a plain bar.
    */
    class LinearGainMeter : public juce::Component,
                            public juce::Timer
    {
    public:
        LinearGainMeter() { setOpaque (true); }
        ~LinearGainMeter() override = default;

        void paint (juce::Graphics& g) override
        {
            g.fillAll (backgroundColour.darker (0.5f));
            const auto h = (float) getHeight();
            const auto b = juce::jmin (h, h * (level + 60.0f) / 60.0f);
            g.setColour (barColour);
            g.fillRect (0.0f, h - b, (float) getWidth(), b);
        }

        void timerCallback() override {}

        float level = -60.0f;
        float peakLevel = -60.0f;
        int peakHoldCount = 0;
        bool showPeak = false;
        float peakLineThickness = 3.0f;
        juce::Colour barColour;
        juce::Colour backgroundColour;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearGainMeter)
    };
} // namespace Gui
