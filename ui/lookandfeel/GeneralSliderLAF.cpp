#include "GeneralSliderLAF.h"

GeneralSliderLAF::GeneralSliderLAF() = default;
GeneralSliderLAF::~GeneralSliderLAF() = default;

void GeneralSliderLAF::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) {}
void GeneralSliderLAF::drawRangeLabels (juce::Graphics&, juce::Rectangle<float>, juce::Slider&) {}
