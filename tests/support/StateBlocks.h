#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** State blocks as a host hands them back: the framework's binary wrapping of
    XML text, built here as text so that even blocks of many megabytes are made
    in time proportional to their size. */
namespace StateBlocks
{
/** The processor's state, as a host asks for it when it saves a project. */
inline juce::MemoryBlock save (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** Hands a block back, as a host does when it opens a project. */
inline void restore (juce::AudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

/** The XML text inside a block the framework wrapped. */
inline juce::String textOf (const juce::MemoryBlock& block)
{
    if (block.getSize() <= 9)
        return {};

    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

/** Wraps text the way the framework's copyXmlToBinary does. */
inline juce::MemoryBlock wrap (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    const auto numBytes = text.getNumBytesAsUTF8();
    out.writeInt (0x21324356);
    out.writeInt ((int) numBytes);
    out.write (text.toRawUTF8(), numBytes);
    out.writeByte (0);
    out.flush();
    return block;
}

/** Length in bytes of one entry written by withUnknownEntries. */
inline int unknownEntryLength() { return juce::String ("<PARAM id=\"Unknown Knob 0000000\" value=\"0.5\"/>").length(); }

/** Number of unknown entries that make a block of at least this many bytes. */
inline int unknownEntriesForBytes (int numBytes) { return numBytes / unknownEntryLength() + 1; }

/** A saved block with count PARAM entries added in front of its own, each
        with an id that names no parameter. */
inline juce::MemoryBlock withUnknownEntries (const juce::MemoryBlock& saved, int count)
{
    const auto text = textOf (saved);
    const auto rootEnd = text.indexOfChar (text.indexOf ("?>") + 2, '>') + 1;

    juce::MemoryOutputStream out;
    out.preallocate ((size_t) (text.length() + count * unknownEntryLength()));
    out << text.substring (0, rootEnd);

    for (int i = 0; i < count; ++i)
        out << "<PARAM id=\"Unknown Knob " << juce::String (i).paddedLeft ('0', 7) << "\" value=\"0.5\"/>";

    out << text.substring (rootEnd);
    return wrap (out.toString());
}

/** JUCE's VST3 hosting saves an XML element "VST3PluginState" whose
        "IComponent" child holds, in base64, what the plug-in's wrapper wrote:
        the plug-in's own block followed by the wrapper's private data. */
inline juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

/** The plug-in's own block at the start of a component state. */
inline juce::MemoryBlock pluginBlockOf (const juce::MemoryBlock& componentState)
{
    if (componentState.getSize() <= 8)
        return {};

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (componentState.getData()) + 4);
    return { componentState.getData(), juce::jmin (componentState.getSize(), 8 + length + 1) };
}

/** The host's state with the plug-in's own block replaced, the wrapper's
        private data kept. */
inline juce::MemoryBlock withPluginBlock (const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginBlock)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* child = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

    if (child == nullptr)
        return {};

    const auto component = componentStateOf (hostState);
    const auto oldSize = pluginBlockOf (component).getSize();

    auto replaced = pluginBlock;
    replaced.append (static_cast<const char*> (component.getData()) + oldSize, component.getSize() - oldSize);

    child->deleteAllTextElements();
    child->addTextElement (replaced.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}
} // namespace StateBlocks
