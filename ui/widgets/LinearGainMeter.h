#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
/** One vertical bar for a level between -60 dB (empty) and 0 dB (full),
    with a held peak line. Owners write the public members directly; the
    bar's own 33 ms timer only moves the peak and never repaints. */
class LinearGainMeter : public juce::Component,
                        public juce::Timer
{
public:
    LinearGainMeter();
    ~LinearGainMeter() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    /** Height of the filled bar for the current level and size. */
    float getBarHeight() const;
    /** Top of the peak line for the current peak and size. */
    float getPeakLineY() const;

    float level = -60.0f;
    float peakLevel = -60.0f;
    int peakHoldCount = 0;
    bool showPeak = false;
    float peakLineThickness = 3.0f;
    juce::Colour barColour { Palette::transparentBlack() };
    juce::Colour backgroundColour { Palette::transparentBlack() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearGainMeter)
};
} // namespace Gui
