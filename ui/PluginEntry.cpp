#include "BaseAudioProcessorEditor.h"
#include "engine/BaseAudioProcessor.h"

// The two places where the processor meets its editor and the plug-in
// wrappers. They live here rather than in the engine, so that the engine
// library builds and is tested without the editor; the plug-in links this
// file as an object of its own (see CMakeLists.txt).

juce::AudioProcessorEditor* BaseAudioProcessor::createEditor()
{
    return new BaseAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BaseAudioProcessor();
}
