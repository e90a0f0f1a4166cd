#include "SoloButtonLAF.h"

SoloButtonLAF::SoloButtonLAF() = default;
SoloButtonLAF::~SoloButtonLAF() = default;

void SoloButtonLAF::drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) {}
