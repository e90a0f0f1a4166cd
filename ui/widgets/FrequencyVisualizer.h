#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

/** The strip that shows the three bands between the two crossover frequencies.

    Minimal version: holds the values its owner writes and the lines the drag
    handling reads; the drawing arrives with the metering work.
*/
class FrequencyVisualizer : public juce::Component
{
public:
    FrequencyVisualizer() = default;
    ~FrequencyVisualizer() override = default;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    juce::Line<float> lowCrossoverLine, highCrossoverLine;
    juce::Line<float> lowThresholdLine, midThresholdLine, highThresholdLine;

    float bandLevels[3] {};
    float thresholds[3] {};
    float lowCrossoverFrequency = 0.0f;
    float highCrossoverFrequency = 0.0f;

    float minLogFrequency = std::log (20.0f);
    float maxLogFrequency = std::log (20000.0f);
    juce::Colour bandColours[3] { juce::Colour (0xff9f545b), juce::Colour (0xff5799ef), juce::Colour (0xff38c25a) };
    juce::ColourGradient backgroundGradient;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyVisualizer)
};
