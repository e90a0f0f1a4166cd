#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
/** One vertical bar for a level between -60 dB (empty) and 0 dB (full),
    with a held peak line. Owners write the public members directly and call
    refresh(); the bar's own 33 ms timer moves the peak and refreshes too. */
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

    /** Repaints the rows that changed since the last repaint (the bar's top,
        the peak line's old and new place), the whole bar when a colour,
        the size or the peak line's make-up changed, or nothing. */
    void refresh();

    /** Called whenever the held peak changes, for owners that show it. */
    std::function<void()> onPeakChanged;

    float level = -60.0f;
    float peakLevel = -60.0f;
    int peakHoldCount = 0;
    bool showPeak = false;
    float peakLineThickness = 3.0f;
    juce::Colour barColour { Palette::transparentBlack() };
    juce::Colour backgroundColour { Palette::transparentBlack() };

private:
    struct Shown
    {
        float barTop = 0.0f;
        float peakY = 0.0f;
        juce::Colour bar, background;
        bool showPeak = false;
        float thickness = 0.0f;
        juce::Rectangle<int> bounds;
    };

    Shown current() const;

    Shown shown;
    bool everShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearGainMeter)
};
} // namespace Gui
