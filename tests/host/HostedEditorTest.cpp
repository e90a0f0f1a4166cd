#include "support/HostedPlugin.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::String storedScale (const juce::File& settingsFile)
{
    if (auto xml = juce::parseXML (settingsFile))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            if (e->getStringAttribute ("name") == "scaleFactor")
                return e->getStringAttribute ("val");

    return {};
}
} // namespace

/** Opens the plug-in's own editor through the VST3 view interface, as a host
    does, with the settings file redirected to a folder of the test's own. */
class HostedEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wendrel-host-settings-" + juce::Uuid().toDashedString());
        ASSERT_TRUE (settingsFolder.createDirectory());
        previousRedirect = juce::SystemStats::getEnvironmentVariable ("WENDREL_SETTINGS_FOLDER", {});
        ::setenv ("WENDREL_SETTINGS_FOLDER", settingsFolder.getFullPathName().toRawUTF8(), 1);

        plugin = HostedPlugin::load();
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        plugin.reset();

        if (previousRedirect.isEmpty())
            ::unsetenv ("WENDREL_SETTINGS_FOLDER");
        else
            ::setenv ("WENDREL_SETTINGS_FOLDER", previousRedirect.toRawUTF8(), 1);

        settingsFolder.deleteRecursively();
    }

    juce::File settingsFile() const { return settingsFolder.getChildFile ("Tarquell.settings"); }

    juce::File settingsFolder;
    juce::String previousRedirect;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (HostedEditorTest, OpensResizesAndCloses)
{
    ASSERT_TRUE (plugin->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 1000);
    EXPECT_EQ (window->getHeight(), 700);

    // The host forwards sizes to the view only once the window is on screen.
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        << "needs an X display; ctest runs this under xvfb-run";

    tolerateXErrors();
    window->addToDesktop (0);
    window->setVisible (true);

    struct Case
    {
        int w, h, expectedW, expectedH;
    };

    const Case cases[] = {
        { 873, 611, 873, 611 },
        { 2000, 1400, 1000, 700 },
        { 300, 210, 750, 525 },
        { 800, 560, 800, 560 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        window->setSize (c.w, c.h);
        EXPECT_EQ (window->getWidth(), c.expectedW);
        EXPECT_EQ (window->getHeight(), c.expectedH);
    }

    window.reset();
    EXPECT_EQ (storedScale (settingsFile()).getDoubleValue(), (double) 0.8f);

    // A new editor opens at the stored size.
    window.reset (plugin->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 800);
    EXPECT_EQ (window->getHeight(), 560);
    window.reset();
}

namespace juce
{
// The message loop's single step, from JUCE's own event code.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** Runs the host's message loop for a while, which also runs the plug-in's
    own timers and asynchronous updates. */
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

void processSilentBlock (juce::AudioPluginInstance& p)
{
    juce::AudioBuffer<float> block (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), 512);
    block.clear();
    juce::MidiBuffer midi;
    p.processBlock (block, midi);
}

/** Every value the plug-in reports to the host, and what it would save. */
struct ParameterSnapshot
{
    explicit ParameterSnapshot (juce::AudioPluginInstance& p)
    {
        for (auto* param : HostedPlugin::ownParameters (p))
            hostValues.set (param->getName (100), param->getValue());

        juce::MemoryBlock state;
        p.getStateInformation (state);
        saved = state.toBase64Encoding();
    }

    juce::NamedValueSet hostValues;
    juce::String saved;
};

/** Counts every edit the plug-in sends to the host. */
struct EditCounter : juce::AudioProcessorParameter::Listener
{
    explicit EditCounter (juce::AudioPluginInstance& p)
        : params (HostedPlugin::ownParameters (p))
    {
        for (auto* param : params)
            param->addListener (this);
    }

    ~EditCounter() override
    {
        for (auto* param : params)
            param->removeListener (this);
    }

    void parameterValueChanged (int index, float value) override
    {
        edits.add (params[index]->getName (100) + " = " + juce::String (value));
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        if (starting)
            edits.add (params[index]->getName (100) + " gesture");
    }

    juce::Array<juce::AudioProcessorParameter*> params;
    juce::StringArray edits;
};
} // namespace

/** Random values for every parameter, except where the editor keeps a value
    up to date by design: the crossovers are put in order (the editor swaps
    crossed ones before it paints) and automatic make-up is off (a band's
    make-up knob, and with it its "Output" parameter, follows the estimate). */
void setRandomState (juce::AudioPluginInstance& p, juce::int64 seed)
{
    juce::Random random (seed);

    for (auto* param : HostedPlugin::ownParameters (p))
        param->setValueNotifyingHost (random.nextFloat());

    auto* low = HostedPlugin::parameter (p, "Low Mid CrossoverFreq");
    auto* high = HostedPlugin::parameter (p, "Mid High CrossoverFreq");
    const auto a = low->getValue(), b = high->getValue();
    low->setValueNotifyingHost (juce::jmin (a, b));
    high->setValueNotifyingHost (juce::jmax (a, b));

    for (auto* name : { "Auto Makeup Master", "Auto Makeup Low Band", "Auto Makeup Mid Band", "Auto Makeup High Band" })
        HostedPlugin::parameter (p, name)->setValueNotifyingHost (0.0f);
}

TEST_F (HostedEditorTest, OpeningAndClosingTheEditorChangesNoParameter)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        << "needs an X display; ctest runs this under xvfb-run";
    tolerateXErrors();

    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> settings;
        int randomState = 0; // which random state, counted from 1
    };

    const Case cases[] = {
        { "defaults", {} },
        { "both factors on, oversampling on", { { "Oversampling Master", 1.0f }, { "OS 4X Master", 1.0f }, { "OS 8X Master", 1.0f } } },
        { "both factors on, oversampling off", { { "OS 4X Master", 1.0f }, { "OS 8X Master", 1.0f } } },
        { "both factors on, master bypass on", { { "Oversampling Master", 1.0f }, { "OS 8X Master", 1.0f }, { "Master Bypass", 1.0f } } },
        { "eight times only", { { "Oversampling Master", 1.0f }, { "OS 4X Master", 0.0f }, { "OS 8X Master", 1.0f } } },
        { "no factor", { { "Oversampling Master", 1.0f }, { "OS 4X Master", 0.0f }, { "OS 8X Master", 0.0f } } },
        { "random values", {}, 1 },
        { "random values", {}, 2 },
        { "random values", {}, 3 },
    };

    // The random states come from the test's seed, one apart.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + (c.randomState != 0 ? " " + juce::String (c.randomState) : juce::String()));
        auto instance = HostedPlugin::load();
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (48000.0, 512);

        if (c.randomState != 0)
            setRandomState (*instance, (juce::int64) seed + c.randomState - 1);

        for (auto [name, value] : c.settings)
            HostedPlugin::parameter (*instance, name)->setValueNotifyingHost (value);

        // The values reach the plug-in with the next block.
        processSilentBlock (*instance);
        pumpMessages (50);

        const ParameterSnapshot before (*instance);
        EditCounter counter (*instance);

        {
            std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
            ASSERT_NE (window, nullptr);
            window->addToDesktop (0);
            window->setVisible (true);
            // Longer than the plug-in's 200 ms oversampling timer, with blocks
            // running meanwhile as in a host.
            for (int i = 0; i < 8; ++i)
            {
                pumpMessages (50);
                processSilentBlock (*instance);
            }
        }

        pumpMessages (100);
        processSilentBlock (*instance);

        const ParameterSnapshot after (*instance);
        EXPECT_EQ (counter.edits.joinIntoString ("; "), juce::String()) << "edits the plug-in sent to the host";

        ASSERT_EQ (after.hostValues.size(), 63);
        for (const auto& value : before.hostValues)
            EXPECT_EQ ((float) after.hostValues[value.name], (float) value.value) << value.name.toString();

        EXPECT_TRUE (after.saved == before.saved) << "the plug-in's saved state changed";
    }
}

TEST_F (HostedEditorTest, FactorAutomationWhileOpenIsNotAnswered)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        << "needs an X display; ctest runs this under xvfb-run";
    tolerateXErrors();

    auto* oversampling = HostedPlugin::parameter (*plugin, "Oversampling Master");
    auto* four = HostedPlugin::parameter (*plugin, "OS 4X Master");
    auto* eight = HostedPlugin::parameter (*plugin, "OS 8X Master");
    oversampling->setValueNotifyingHost (1.0f);
    processSilentBlock (*plugin);

    std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    window->addToDesktop (0);
    window->setVisible (true);
    pumpMessages (100);

    // The host turns 8x on while 4x is on, then 4x off: each time the plug-in
    // follows and writes nothing back.
    const std::pair<juce::AudioProcessorParameter*, float> steps[] = { { eight, 1.0f }, { four, 0.0f }, { four, 1.0f } };

    for (const auto& [param, value] : steps)
    {
        SCOPED_TRACE (param->getName (100) + " = " + juce::String (value));
        param->setValueNotifyingHost (value);
        EditCounter counter (*plugin);
        processSilentBlock (*plugin);
        pumpMessages (300);
        processSilentBlock (*plugin);

        EXPECT_EQ (counter.edits.joinIntoString ("; "), juce::String()) << "edits the plug-in sent to the host";
        EXPECT_EQ (param->getValue(), value);
    }

    EXPECT_EQ (four->getValue(), 1.0f);
    EXPECT_EQ (eight->getValue(), 1.0f);
    window.reset();
}

TEST_F (HostedEditorTest, OpeningAndClosingTheEditorChangesNotTheSound)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        << "needs an X display; ctest runs this under xvfb-run";
    tolerateXErrors();

    // Two instances with the same settings play the same music; one of them
    // opens and closes its editor on the way. With oversampling on, the
    // factor the parameters name must already be the one that plays, so the
    // editor has nothing to change.
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> settings;
    };

    const Case cases[] = {
        { "oversampling off", {} },
        { "four times", { { "Oversampling Master", 1.0f } } },
        { "eight times", { { "Oversampling Master", 1.0f }, { "OS 4X Master", 0.0f }, { "OS 8X Master", 1.0f } } },
        { "both factors on", { { "Oversampling Master", 1.0f }, { "OS 8X Master", 1.0f } } },
    };

    constexpr int blockSize = 512;
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    const auto music = makePinkNoise (2, 48 * blockSize, seed);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::unique_ptr<juce::AudioPluginInstance> instances[2];

        for (auto& instance : instances)
        {
            // As a host restores a project: the settings arrive before playback starts.
            instance = HostedPlugin::load();
            ASSERT_NE (instance, nullptr);

            for (auto [name, value] : c.settings)
                HostedPlugin::parameter (*instance, name)->setValueNotifyingHost (value);

            instance->prepareToPlay (48000.0, blockSize);
            processSilentBlock (*instance);
        }

        // Both instances' timers run before the music starts, so whatever
        // they install, they have installed alike.
        pumpMessages (300);

        std::unique_ptr<juce::AudioProcessorEditor> window;
        juce::MidiBuffer midi;

        for (int b = 0; b * blockSize < music.getNumSamples(); ++b)
        {
            if (b == 8)
            {
                window.reset (instances[0]->createEditorIfNeeded());
                ASSERT_NE (window, nullptr);
                window->addToDesktop (0);
                window->setVisible (true);
            }

            if (b == 40)
                window.reset();

            juce::AudioBuffer<float> blocks[2];

            for (int i = 0; i < 2; ++i)
            {
                blocks[i].setSize (2, blockSize);
                for (int ch = 0; ch < 2; ++ch)
                    blocks[i].copyFrom (ch, 0, music, ch, b * blockSize, blockSize);
                instances[i]->processBlock (blocks[i], midi);
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                    ASSERT_EQ (blocks[0].getSample (ch, n), blocks[1].getSample (ch, n))
                        << "block " << b << ", channel " << ch << ", sample " << n;

            // The plug-ins' timers (the oversampling switch's among them) and
            // the editor's run between blocks, as in a host.
            pumpMessages (30);
        }
    }
}
