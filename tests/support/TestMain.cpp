#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// JUCE needs its message manager and singletons for parameters, timers and
// components; one initialiser lives for the whole test run.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Every editor a test opens keeps its settings file in the build tree, also
    // the ones that JUCE's VST3 hosting creates when it probes for an editor;
    // no test may write the machine's or the user's real settings.
    if (std::getenv ("WENDREL_SETTINGS_FOLDER") == nullptr)
        ::setenv ("WENDREL_SETTINGS_FOLDER", WENDREL_TEST_OUTPUT_DIR "/settings", 1);

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
