#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <unistd.h>

// JUCE needs its message manager and singletons for parameters, timers and
// components; one initialiser lives for the whole test run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Every editor a test opens keeps its settings file in the build tree, also
    // the ones that JUCE's VST3 hosting creates when it probes for an editor;
    // no test may write the machine's or the user's real settings. ctest runs
    // test processes side by side, so each has a folder of its own and none
    // reads a file that another is writing.
    juce::File ownSettingsFolder;
    if (std::getenv ("WENDREL_SETTINGS_FOLDER") == nullptr)
    {
        ownSettingsFolder = juce::File (WENDREL_TEST_OUTPUT_DIR "/settings").getChildFile (juce::String ((int) ::getpid()));
        ::setenv ("WENDREL_SETTINGS_FOLDER", ownSettingsFolder.getFullPathName().toRawUTF8(), 1);
    }

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    if (ownSettingsFolder != juce::File())
        ownSettingsFolder.deleteRecursively();

    return result;
}
