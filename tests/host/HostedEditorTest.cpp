#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

namespace
{
/** Hosts install an X error handler of their own; Xlib's default one ends
    the process on any error. Without a window manager (as under Xvfb) some
    window-manager atoms do not exist, and setting properties on them fails
    harmlessly; this handler lets the test carry on, as a host would. */
void tolerateXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto set = reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*)
                 { return 0; });
}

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
