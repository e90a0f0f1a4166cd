#include "GlowingSliderLAF.h"

GlowingSliderLAF::GlowingSliderLAF() = default;
GlowingSliderLAF::~GlowingSliderLAF() = default;

void GlowingSliderLAF::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&) {}
void GlowingSliderLAF::drawHorizontal (juce::Graphics&, float, float, float, juce::Slider&) {}
void GlowingSliderLAF::drawVertical (juce::Graphics&, float, float, float) {}
