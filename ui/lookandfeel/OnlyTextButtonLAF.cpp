#include "OnlyTextButtonLAF.h"

OnlyTextButtonLAF::OnlyTextButtonLAF() = default;
OnlyTextButtonLAF::~OnlyTextButtonLAF() = default;

void OnlyTextButtonLAF::drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) {}
