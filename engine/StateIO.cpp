#include "BaseAudioProcessor.h"

#include <cmath>

namespace
{
    /** A PARAM child whose value is not a finite number would put NaN or an
        infinity into a parameter and from there into the audio; such children
        are dropped so the parameter keeps its current value. */
    void removeNonFiniteValues (juce::ValueTree& tree)
    {
        static const juce::Identifier valueId ("value");

        for (int i = tree.getNumChildren(); --i >= 0;)
        {
            const auto child = tree.getChild (i);

            if (child.hasProperty (valueId) && ! std::isfinite ((double) child.getProperty (valueId)))
                tree.removeChild (i, nullptr);
        }
    }
} // namespace

void BaseAudioProcessor::keepValuesOfMissingParameters (juce::ValueTree& restored)
{
    // The parameter tree would give a parameter without a child its default
    // value; a block that does not mention a parameter should leave it alone.
    static const juce::Identifier idId ("id");
    const auto current = parameters.copyState();

    for (const auto& child : current)
        if (! restored.getChildWithProperty (idId, child.getProperty (idId)).isValid())
            restored.appendChild (child.createCopy(), nullptr);
}

void BaseAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void BaseAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    const auto treeType = parameters.state.getType();

    if (! xml->getTagName().equalsIgnoreCase (treeType.toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);

    if (! restored.isValid())
        return;

    // Keep the tree type spelled as ours, so a block written with another case
    // does not change what later saves write.
    if (restored.getType() != treeType)
    {
        juce::ValueTree renamed (treeType);
        renamed.copyPropertiesAndChildrenFrom (restored, nullptr);
        restored = renamed;
    }

    removeNonFiniteValues (restored);
    keepValuesOfMissingParameters (restored);
    parameters.replaceState (restored);
}
