#include "BaseAudioProcessorEditor.h"

// Dragging the crossover and threshold lines of the band display, and keeping
// the crossovers in order. Filled in with the band display work.
void BaseAudioProcessorEditor::mouseDown (const juce::MouseEvent&)
{
}

void BaseAudioProcessorEditor::mouseDrag (const juce::MouseEvent&)
{
}

void BaseAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
}

void BaseAudioProcessorEditor::clampCrossovers()
{
}
