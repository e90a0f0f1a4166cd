#include "engine/BaseAudioProcessor.h"

// Programs that link the engine without the editor library (the engine tests,
// and the hosted tests' reference processor) still need a definition of this
// function, which the processor's table of virtual functions names. They get
// JUCE's generic editor, so a processor that says it has an editor still makes
// one; none of these tests opens it.
juce::AudioProcessorEditor* BaseAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
