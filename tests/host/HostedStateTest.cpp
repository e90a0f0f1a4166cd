#include "engine/BaseAudioProcessor.h"
#include "support/HostedPlugin.h"
#include "support/StateBlocks.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// State save and restore as a host drives them through the built bundle.
namespace
{
void processSilence (juce::AudioPluginInstance& p, int numSamples = 512)
{
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), numSamples);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

using StateBlocks::restore;
using StateBlocks::save;

std::vector<float> values (const juce::Array<juce::AudioProcessorParameter*>& params)
{
    std::vector<float> result;
    for (auto* param : params)
        result.push_back (param->getValue());
    return result;
}
} // namespace

class HostedStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << HostedPlugin::bundle().getFullPathName();
        plugin = HostedPlugin::load();
        ASSERT_NE (plugin, nullptr) << "the bundle did not load";
        plugin->prepareToPlay (48000.0, 512);
        processSilence (*plugin);
        params = HostedPlugin::ownParameters (*plugin);
        ASSERT_EQ (params.size(), 63);
    }

    /** Gives every parameter a random legal value, one the plug-in keeps as
        it is given. */
    void randomise (std::mt19937& rng)
    {
        BaseAudioProcessor reference;
        std::uniform_real_distribution<float> dist (0.0f, 1.0f);

        for (int i = 0; i < params.size(); ++i)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (reference.getParameters()[i]);
            params[i]->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (dist (rng))));
        }
        processSilence (*plugin);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::Array<juce::AudioProcessorParameter*> params;
};

TEST_F (HostedStateTest, EveryParameterComesBackAfterBeingMovedAndRestored)
{
    // What a widely used validator does at its strictest level: for each
    // parameter in turn, save the state, move that one parameter to a random
    // normalised value, restore the saved state and expect the value back. It
    // allows 0.1; a restore puts back the saved value exactly.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 rng ((std::mt19937::result_type) seed);
    std::uniform_real_distribution<float> dist (0.0f, 1.0f);

    randomise (rng);

    for (auto* param : params)
    {
        SCOPED_TRACE (param->getName (100).toStdString());
        const auto saved = save (*plugin);
        const auto before = values (params);

        const auto moved = dist (rng);
        param->setValueNotifyingHost (moved);
        processSilence (*plugin);

        restore (*plugin, saved);
        processSilence (*plugin);

        ASSERT_NEAR (param->getValue(), before[(size_t) param->getParameterIndex()], 1e-6) << "moved to " << moved;

        for (int i = 0; i < params.size(); ++i)
            EXPECT_NEAR (params[i]->getValue(), before[(size_t) i], 1e-6) << params[i]->getName (100);

        EXPECT_EQ (StateBlocks::pluginBlockOf (StateBlocks::componentStateOf (save (*plugin))),
                   StateBlocks::pluginBlockOf (StateBlocks::componentStateOf (saved)))
            << "the next save writes what was saved";
    }
}

TEST_F (HostedStateTest, TenMegabytesOfUnknownEntriesRestoreAndLeaveNothingBehind)
{
    // Sized so that a restore whose time grew with the square of the block
    // would run past the test timeout.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    std::mt19937 rng ((std::mt19937::result_type) seed);

    randomise (rng);
    const auto clean = save (*plugin);
    const auto expected = values (params);
    const auto cleanBlock = StateBlocks::pluginBlockOf (StateBlocks::componentStateOf (clean));
    ASSERT_TRUE (StateBlocks::textOf (cleanBlock).startsWith ("<?xml")) << "the plug-in's block sits at the start of the component state";

    const auto pollutedBlock = StateBlocks::withUnknownEntries (cleanBlock, StateBlocks::unknownEntriesForBytes (10 * 1024 * 1024));
    const auto polluted = StateBlocks::withPluginBlock (clean, pollutedBlock);
    ASSERT_GE (polluted.getSize(), 10u * 1024 * 1024);

    // Restore defaults first, so the polluted block has values to put back.
    auto fresh = HostedPlugin::load();
    ASSERT_NE (fresh, nullptr);
    const auto defaults = save (*fresh);
    restore (*plugin, defaults);
    processSilence (*plugin);

    restore (*plugin, polluted);
    processSilence (*plugin);

    for (int i = 0; i < params.size(); ++i)
        EXPECT_NEAR (params[i]->getValue(), expected[(size_t) i], 1e-6) << params[i]->getName (100);

    // The next save holds exactly our parameters, as the clean block did.
    const auto after = StateBlocks::pluginBlockOf (StateBlocks::componentStateOf (save (*plugin)));
    EXPECT_TRUE (StateBlocks::textOf (after) == StateBlocks::textOf (cleanBlock)) << "the saved block differs from the clean one";

    const auto xml = juce::AudioProcessor::getXmlFromBinary (after.getData(), (int) after.getSize());
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 63);
    for (const auto* child : xml->getChildIterator())
        EXPECT_NE (HostedPlugin::parameter (*plugin, child->getStringAttribute ("id")), nullptr) << child->getStringAttribute ("id");

    // Restores that follow a polluted one: once more the same block, then the
    // defaults, which must put back every default value.
    restore (*plugin, polluted);
    restore (*plugin, defaults);
    processSilence (*plugin);

    const auto defaultValues = values (HostedPlugin::ownParameters (*fresh));
    for (int i = 0; i < params.size(); ++i)
        EXPECT_NEAR (params[i]->getValue(), defaultValues[(size_t) i], 1e-6) << params[i]->getName (100);
}
