#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a crossover slider as a box with its frequency. Minimal version. */
class InPlaceSliderLAF : public juce::LookAndFeel_V4
{
public:
    InPlaceSliderLAF() = default;
    ~InPlaceSliderLAF() override = default;

    juce::ColourGradient fillGradient;
    juce::Colour bodyColour { juce::Colours::black.brighter (0.1f) };
    juce::Colour textColour { juce::Colours::whitesmoke };
};
