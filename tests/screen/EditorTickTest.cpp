#include "support/MessageLoop.h"
#include "support/ToneBlock.h"
#include "support/XErrors.h"
#include "ui/BaseAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

// In a window the editor has no clock of its own: the display's frames pace
// one metering tick every 33 ms or so, and that tick also steps the needles'
// and level bars' peak holds, whose own clocks are stopped. A clock less per
// widget is a wake-up less of the message thread, a dozen per tick.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

std::vector<juce::Timer*> runningClocks (juce::Component& top)
{
    std::vector<juce::Timer*> running;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* clock = dynamic_cast<juce::Timer*> (&c); clock != nullptr && clock->isTimerRunning())
            running.push_back (clock);

        for (auto* child : c.getChildren())
            walk (*child);
    };
    walk (top);
    return running;
}

class EditorTick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display; ctest runs this under xvfb-run";

        processor.stopTimer();
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("wendrel-tick-settings-" + juce::Uuid().toDashedString());
        ASSERT_TRUE (settingsFolder.createDirectory());
        editor = std::make_unique<BaseAudioProcessorEditor> (processor, settingsFolder);
    }

    void TearDown() override
    {
        editor.reset();
        settingsFolder.deleteRecursively();
    }

    /** Plays a loud tone into the processor while the message loop runs. */
    void playFor (int milliseconds)
    {
        juce::AudioBuffer<float> block (4, blockSize);
        juce::MidiBuffer midi;
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            fillToneBlock (block, sample, sampleRate);
            processor.processBlock (block, midi);

            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    BaseAudioProcessor processor;
    juce::File settingsFolder;
    std::unique_ptr<BaseAudioProcessorEditor> editor;
    juce::int64 sample = 0;
};
} // namespace

TEST_F (EditorTick, NoClockRunsInTheEditorOrItsWidgets)
{
    EXPECT_TRUE (runningClocks (*editor).empty());
}

TEST_F (EditorTick, InAWindowTheDisplayPacesTheMeteringAndTheWidgetsSteps)
{
    tolerateXErrors();
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_NE (editor->getPeer(), nullptr);

    auto& bar = editor->inputMeter.leftBar;
    ASSERT_EQ (bar.level, -60.0f);
    ASSERT_EQ (bar.peakLevel, -60.0f);

    playFor (600);

    // The metering tick set the level, and the bar's own step (run by the
    // same tick) took the peak from it.
    EXPECT_GT (bar.level, -30.0f);
    EXPECT_GT (bar.peakLevel, -30.0f);
    EXPECT_TRUE (runningClocks (*editor).empty());

    // Stopped, nothing moves any more.
    editor->stopTicking();
    const auto level = bar.level;
    const auto peak = bar.peakLevel;
    const auto holdCount = bar.peakHoldCount;
    playFor (300);
    EXPECT_EQ (bar.level, level);
    EXPECT_EQ (bar.peakLevel, peak);
    EXPECT_EQ (bar.peakHoldCount, holdCount);

    editor->removeFromDesktop();
}
