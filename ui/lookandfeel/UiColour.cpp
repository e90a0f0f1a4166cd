#include "UiColour.h"

juce::Colour uiColour (int) { return juce::Colours::black; }
