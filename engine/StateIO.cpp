#include "BaseAudioProcessor.h"
#include "FloatEquality.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{
/** The normalised value a saved PARAM child gives its parameter.

        A value past the range, infinities included, is limited to the range's
        end, as the parameter itself would limit it; NaN carries no value, so
        the parameter keeps the one it has. A child without a value stands for
        the default, as it always has for the framework's own tree. */
float restoredValue (const juce::RangedAudioParameter& param, const juce::XmlElement& child)
{
    static constexpr auto valueAttribute = "value";

    if (! child.hasAttribute (valueAttribute))
        return param.getDefaultValue();

    // The framework's number reading, so every text an earlier save wrote
    // (or a hand-edited one) means what it always meant.
    const auto value = child.getStringAttribute (valueAttribute).getDoubleValue();

    if (std::isnan (value))
        return param.getValue();

    // Limited as a double first: a float cannot hold every finite double.
    const auto& range = param.getNormalisableRange();
    return param.convertTo0to1 ((float) juce::jlimit ((double) range.start, (double) range.end, value));
}

/** Our parameters, in the order the framework's tree keeps its children
        (ascending character order of the ids), so a save after a restore is
        written exactly as one from a fresh instance. */
std::vector<juce::RangedAudioParameter*> parametersInTreeOrder (const juce::Array<juce::AudioProcessorParameter*>& all)
{
    std::vector<juce::RangedAudioParameter*> ranged;
    ranged.reserve ((size_t) all.size());

    for (auto* param : all)
        if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (param))
            ranged.push_back (r);

    std::sort (ranged.begin(), ranged.end(), [] (const auto* a, const auto* b)
               { return a->paramID.compare (b->paramID) < 0; });
    return ranged;
}
} // namespace

void BaseAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void BaseAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return;

    restoreParameters (*xml);
}

void BaseAudioProcessor::restoreParameters (const juce::XmlElement& saved)
{
    // The framework's replaceState alone is not enough. It skips a saved value
    // whose plain value equals the current one, which leaves a toggle set to
    // 0.65 at 0.65 when 1 was saved; it keeps the saved text in the tree, so
    // the next save writes "abc" back out where the parameter holds 0; it keeps
    // every child that names no parameter, so a block full of them stays in
    // every later save, and matching such a tree against the next block took
    // time growing with the square of its size. So the parameters are set
    // here, each to its saved normalised value exactly, and a tree of our own
    // parameters alone is rebuilt from what they now hold.
    static constexpr auto idAttribute = "id";
    const auto params = parametersInTreeOrder (getParameters());

    std::unordered_map<juce::String, size_t> indexOfId;
    indexOfId.reserve (params.size());

    for (size_t i = 0; i < params.size(); ++i)
        indexOfId.emplace (params[i]->paramID, i);

    // One pass over the block, however long. Children are matched by id
    // whatever their tag, as the framework's tree matched them; the first
    // child for each id wins.
    std::vector<const juce::XmlElement*> childOf (params.size(), nullptr);

    for (const auto* child : saved.getChildIterator())
    {
        const auto found = indexOfId.find (child->getStringAttribute (idAttribute));

        if (found != indexOfId.end() && childOf[found->second] == nullptr)
            childOf[found->second] = child;
    }

    // A parameter the block does not mention keeps its value; one whose
    // normalised value is already the saved one is not touched, so restoring
    // the current state reports no change to the host.
    for (size_t i = 0; i < params.size(); ++i)
    {
        if (childOf[i] == nullptr)
            continue;

        auto& param = *params[i];
        const auto value = restoredValue (param, *childOf[i]);

        if (! exactlyEqual (param.getValue(), value))
            param.setValueNotifyingHost (value);
    }

    // Every child now holds the plain value its parameter's adapter holds, so
    // the tree's own pass over the new children changes no parameter.
    static const juce::Identifier paramType ("PARAM"), idProperty (idAttribute), valueProperty ("value");
    juce::ValueTree state (parameters.state.getType());

    for (auto* param : params)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, param->paramID, nullptr);
        child.setProperty (valueProperty, param->convertFrom0to1 (param->getValue()), nullptr);
        state.appendChild (child, nullptr);
    }

    parameters.replaceState (state);
}
