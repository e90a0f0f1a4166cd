#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the linear Mix and Drive sliders. Minimal version: the settings owners make. */
class GlowingSliderLAF : public juce::LookAndFeel_V4
{
public:
    GlowingSliderLAF() = default;
    ~GlowingSliderLAF() override = default;

    bool showValueText = false;
    juce::String valueSuffix { "Hz" };
    juce::Colour bodyColour { juce::Colours::black };
    juce::Colour textColour { juce::Colours::grey.brighter (0.1f) };
    juce::Colour disabledColour { 0xff504b43 };
    juce::Colour glowColour { 0xffa0e7e5 };
};
