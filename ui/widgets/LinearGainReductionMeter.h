#pragma once

#include "ui/lookandfeel/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
/** A bar hanging from the top for a gain reduction between 0 dB (empty)
    and -60 dB (full), with a held peak line. */
class LinearGainReductionMeter : public juce::Component,
                                 public juce::Timer
{
public:
    LinearGainReductionMeter();
    ~LinearGainReductionMeter() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    float reductionLevel = 0.0f;
    float peakReduction = 0.0f;
    int peakHoldCount = 0;
    float peakLineThickness = 0.0f;
    juce::Colour backgroundColour { Palette::transparentBlack() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearGainReductionMeter)
};
} // namespace Gui
