/*
 * Finds the built VST3 bundle at the path the build supplies, loads its first plug-in type through
 * the VST3 format as a host would, and looks up the loaded instance's parameters. load returns an
 * empty pointer when the bundle yields no types or creation fails.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads the built Wendrel.vst3 through JUCE's own VST3 hosting, as a host would. */
struct HostedPlugin
{
    static juce::File bundle() { return juce::File (WENDREL_VST3_BUNDLE); }

    static std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle().getFullPathName());

        if (types.isEmpty())
            return nullptr;

        juce::String error;
        /* The error text is dropped, so a failed creation shows only as an empty pointer. */
        return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    }

    /** The plug-in's own parameters, without the bypass parameter the VST3 wrapper adds. */
    static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
    {
        juce::Array<juce::AudioProcessorParameter*> result;
        for (auto* param : p.getParameters())
            if (param != p.getBypassParameter())
                result.add (param);
        return result;
    }

    static juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& p, const juce::String& name)
    {
        /* The first parameter whose name matches wins, and null means none did; unlike
           ownParameters, this can return the wrapper's bypass parameter. */
        for (auto* param : p.getParameters())
            if (param->getName (100) == name)
                return param;
        return nullptr;
    }
};
