#include "PowerButtonLAF.h"

PowerButtonLAF::PowerButtonLAF() = default;
PowerButtonLAF::~PowerButtonLAF() = default;

void PowerButtonLAF::drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) {}
