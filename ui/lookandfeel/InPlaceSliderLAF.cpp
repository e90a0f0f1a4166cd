#include "InPlaceSliderLAF.h"

InPlaceSliderLAF::InPlaceSliderLAF() = default;
InPlaceSliderLAF::~InPlaceSliderLAF() = default;

void InPlaceSliderLAF::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) {}
juce::String InPlaceSliderLAF::frequencyText (double) { return {}; }
