#include "SideChainButtonLAF.h"

SideChainButtonLAF::SideChainButtonLAF() = default;
SideChainButtonLAF::~SideChainButtonLAF() = default;

void SideChainButtonLAF::drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) {}
