/*
 * Loads the built plug-in as a host would, then checks its identity, its parameters against a
 * BaseAudioProcessor built in-process, the bus layouts it accepts, one processed block and a
 * save-and-restore between two loaded instances. SetUp gives each test a fresh instance and fails
 * first if the bundle folder is missing. The helpers build a layout with the second input disabled
 * and run one silent block, so that set values reach the processor.
 */
#include "support/HostedPlugin.h"
#include "engine/BaseAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Builds a layout with the same shape as the plug-in's buses (two inputs, one output): the main
// input and output as given, and the second input always disabled.
juce::AudioProcessor::BusesLayout mainLayout (juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (out);
    return layout;
}

void processSilence (juce::AudioPluginInstance& p, int numSamples = 512)
{
    // Sized to the larger of the input and output channel counts, so every channel the plug-in
    // touches exists; it is cleared, so the output depends only on the plug-in.
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), numSamples);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}
} // namespace

class HostedPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Checked before loading, so a missing bundle reports its path rather than just a null
        // instance.
        ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << HostedPlugin::bundle().getFullPathName();
        plugin = HostedPlugin::load();
        ASSERT_NE (plugin, nullptr) << "the bundle did not load";
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (HostedPluginTest, IdentityAsTheHostSeesIt)
{
    EXPECT_EQ (plugin->getName(), "Wendrel");

    const auto desc = plugin->getPluginDescription();
    EXPECT_EQ (desc.manufacturerName, "ZAV");
    EXPECT_EQ (desc.version, "1.0.0");
    EXPECT_FALSE (desc.isInstrument);
    EXPECT_EQ (desc.category, "Fx|Dynamics");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_TRUE (plugin->hasEditor());
}

TEST_F (HostedPluginTest, SixtyThreeParametersNamedByTheirIdsInLayoutOrder)
{
    // Parameters are matched by index, so the hosted order must equal the reference's layout
    // order; each hosted value must equal the reference's normalised default to within 1e-6.
    BaseAudioProcessor reference;
    const auto& expected = reference.getParameters();
    const auto hosted = HostedPlugin::ownParameters (*plugin);

    ASSERT_EQ (hosted.size(), 63);
    for (int i = 0; i < hosted.size(); ++i)
    {
        EXPECT_EQ (hosted[i]->getName (100), expected[i]->getName (100)) << i;
        EXPECT_NEAR (hosted[i]->getValue(), expected[i]->getDefaultValue(), 1e-6) << expected[i]->getName (100);
    }
}

TEST_F (HostedPluginTest, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    EXPECT_EQ (plugin->getBusCount (true), 2);
    EXPECT_EQ (plugin->getBusCount (false), 1);

    // Same-width mono and stereo are accepted; mono in with stereo out must be refused.
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (mainLayout (Set::mono(), Set::mono())));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (mainLayout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (mainLayout (Set::mono(), Set::stereo())));
}

TEST_F (HostedPluginTest, ProcessesABlock)
{
    plugin->prepareToPlay (48000.0, 512);

    // Every channel, side chain included, carries a 0.25-amplitude sine; only finiteness of the
    // output channels is judged.
    juce::AudioBuffer<float> buffer (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), 512);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.25f * std::sin (0.05f * (float) i));

    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    for (int ch = 0; ch < plugin->getTotalNumOutputChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));

    plugin->releaseResources();
}

TEST_F (HostedPluginTest, StateRoundTripThroughTheVst3Interface)
{
    plugin->prepareToPlay (48000.0, 512);

    // Legal values only: the plug-in snaps a value to its parameter's step,
    // which the host's copy of the parameter would not know about.
    BaseAudioProcessor reference;
    const std::pair<const char*, float> settings[] = {
        { "Master In", 0.75f },
        { "Threshold Mid Band", 0.25f },
        { "Ratio High Band", 1.0f },
        { "Master Bypass", 1.0f },
        { "Low Mid CrossoverFreq", reference.lowMidCrossoverParam->convertTo0to1 (1000.0f) },
    };

    for (auto [name, value] : settings)
    {
        auto* param = HostedPlugin::parameter (*plugin, name);
        ASSERT_NE (param, nullptr) << name;
        param->setValueNotifyingHost (value);
    }
    // One block after the edits, so the processor holds them before the state is read.
    processSilence (*plugin);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = HostedPlugin::load();
    ASSERT_NE (restored, nullptr);
    restored->prepareToPlay (48000.0, 512);
    // Blocks run before and after the restore, so the state reaches a prepared instance that is
    // already playing.
    processSilence (*restored);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    processSilence (*restored);

    for (auto [name, value] : settings)
        EXPECT_NEAR (HostedPlugin::parameter (*restored, name)->getValue(), value, 1e-6) << name;

    // All parameters are compared, not only the five that were set, so untouched values must
    // survive the round trip too.
    const auto original = HostedPlugin::ownParameters (*plugin);
    const auto copy = HostedPlugin::ownParameters (*restored);
    for (int i = 0; i < original.size(); ++i)
        EXPECT_NEAR (copy[i]->getValue(), original[i]->getValue(), 1e-6) << original[i]->getName (100);
}
