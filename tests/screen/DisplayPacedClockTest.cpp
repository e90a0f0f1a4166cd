#include "ui/DisplayPacedClock.h"
#include "engine/BaseAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/ToneBlock.h"
#include "support/XErrors.h"
#include "ui/BaseAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

// The metering tick is paced by the display's frames. Where a system gives
// none (Windows under Wine, or where DXGI has no vertical blank for the
// monitor), the clock ticks from a 33 ms timer of its own instead; where the
// frames come, no timer of its own runs. The tests make the clock ignore the
// frames of their virtual display to see what such a system sees.
//
// Timing: the bounds below only tell a 33 ms tick from the 100 ms wait, a
// 16 ms frame or no tick at all, and use the median interval, so a loaded
// machine that delays some ticks does not fail them.

namespace
{
double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** Runs the message loop for a while, as a host's message thread does. */
void runFor (double milliseconds, const std::function<void()>& each = {})
{
    const auto end = nowMs() + milliseconds;

    while (nowMs() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        if (each)
            each();

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

double medianInterval (const std::vector<double>& times)
{
    std::vector<double> intervals;
    for (size_t i = 1; i < times.size(); ++i)
        intervals.push_back (times[i] - times[i - 1]);

    if (intervals.empty())
        return 0.0;

    std::nth_element (intervals.begin(), intervals.begin() + (long) intervals.size() / 2, intervals.end());
    return intervals[intervals.size() / 2];
}

/** A host's plug-in window on the desktop, holding a view with a clock, as
    it holds an editor. */
class DisplayPacedClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display; ctest runs this under xvfb-run";
        tolerateXErrors();

        view.setSize (200, 100);
        view.setOpaque (true);
        host.setSize (200, 100);
        host.addAndMakeVisible (view);
        clock = std::make_unique<DisplayPacedClock> (view, [this]
                                                     {
                                                         tickTimes.push_back (nowMs());
                                                         timerRanAtTick.push_back (clock->isTimerRunning()); });
        view.clock = clock.get();
    }

    void TearDown() override
    {
        view.clock = nullptr;
        clock.reset();
        host.removeFromDesktop();
    }

    void show()
    {
        host.addToDesktop (0);
        host.setVisible (true);
        ASSERT_NE (host.getPeer(), nullptr);
    }

    /** The ticks from `from` on, by time. */
    std::vector<double> ticksSince (double from) const
    {
        std::vector<double> since;
        for (auto t : tickTimes)
            if (t >= from)
                since.push_back (t);
        return since;
    }

    bool timerRanAtAnyTickSince (double from) const
    {
        for (size_t i = 0; i < tickTimes.size(); ++i)
            if (tickTimes[i] >= from && timerRanAtTick[i])
                return true;
        return false;
    }

    /** Tells its clock when it paints, as the editor does. */
    struct View : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkgrey);
            if (clock != nullptr)
                clock->ownerPainted();
        }

        DisplayPacedClock* clock = nullptr;
    };

    juce::Component host;
    View view;
    std::unique_ptr<DisplayPacedClock> clock;
    std::vector<double> tickTimes;
    std::vector<bool> timerRanAtTick;
};
} // namespace

TEST_F (DisplayPacedClockTest, WithoutFramesATimerOfItsOwnTicksEvery33Milliseconds)
{
    clock->ignoreDisplayFrames (true);
    EXPECT_FALSE (clock->isTimerRunning()) << "nothing to tick for before the view shows";

    show();
    runFor (1200.0);

    ASSERT_GE (tickTimes.size(), 5u);
    EXPECT_TRUE (std::all_of (timerRanAtTick.begin(), timerRanAtTick.end(), [] (bool b)
                              { return b; }));

    const auto interval = medianInterval (tickTimes);
    EXPECT_GE (interval, 29.0);
    EXPECT_LE (interval, 66.0);
}

TEST_F (DisplayPacedClockTest, WithFramesTheFramesPaceTheTicksAndNoTimerRuns)
{
    show();
    runFor (800.0);

    ASSERT_GE (tickTimes.size(), 5u);
    EXPECT_FALSE (timerRanAtAnyTickSince (0.0));
    EXPECT_FALSE (clock->isTimerRunning());

    const auto interval = medianInterval (tickTimes);
    EXPECT_GE (interval, 29.0);
    EXPECT_LE (interval, 66.0);

    // Moving and repainting the view while frames come starts nothing either.
    view.setBounds (10, 10, 150, 80);
    view.repaint();
    runFor (100.0);
    EXPECT_FALSE (clock->isTimerRunning());
}

TEST_F (DisplayPacedClockTest, WhenFramesComeAgainTheTimerStops)
{
    clock->ignoreDisplayFrames (true);
    show();
    runFor (400.0);
    ASSERT_TRUE (clock->isTimerRunning());

    clock->ignoreDisplayFrames (false);
    runFor (200.0);
    EXPECT_FALSE (clock->isTimerRunning());

    // The frames tick from here on.
    const auto framesAgain = nowMs();
    runFor (400.0);
    EXPECT_GE (ticksSince (framesAgain).size(), 3u);
    EXPECT_FALSE (timerRanAtAnyTickSince (framesAgain));
    EXPECT_FALSE (clock->isTimerRunning());
}

TEST_F (DisplayPacedClockTest, WhenFramesStopARepaintOfTheViewStartsTheTimer)
{
    show();
    runFor (400.0);
    ASSERT_FALSE (clock->isTimerRunning());

    // The frames stop; nothing looks until the view paints (a host's or the
    // system's repaint), since no timer runs while frames come.
    clock->ignoreDisplayFrames (true);
    runFor (200.0);
    view.repaint();
    const auto repainted = nowMs();
    runFor (600.0);

    EXPECT_GE (ticksSince (repainted).size(), 5u);
    EXPECT_TRUE (timerRanAtAnyTickSince (repainted));
}

TEST_F (DisplayPacedClockTest, NothingTicksWhileTheViewDoesNotShow)
{
    clock->ignoreDisplayFrames (true);
    show();
    runFor (400.0);
    ASSERT_TRUE (clock->isTimerRunning());

    struct Case
    {
        const char* what;
        std::function<void (bool)> setShowing;
    };

    const Case cases[] = {
        { "view hidden", [this] (bool showing)
          { view.setVisible (showing); } },
        { "host window hidden", [this] (bool showing)
          { host.setVisible (showing); } },
        { "host window off the desktop", [this] (bool showing)
          {
              if (showing)
                  show();
              else
                  host.removeFromDesktop();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The framework tells nothing of a window taken off the desktop; the
        // clock finds out at its next tick and stops without ticking.
        c.setShowing (false);
        const auto hidden = nowMs();
        runFor (300.0);
        EXPECT_TRUE (ticksSince (hidden).empty());
        EXPECT_FALSE (clock->isTimerRunning());

        c.setShowing (true);
        const auto shownAgain = nowMs();
        runFor (400.0);
        EXPECT_GE (ticksSince (shownAgain).size(), 3u);
    }
}

TEST_F (DisplayPacedClockTest, StoppedItNeverTicks)
{
    clock->ignoreDisplayFrames (true);
    show();
    runFor (300.0);
    clock->stop();
    const auto stopped = nowMs();

    runFor (300.0);
    view.repaint();
    host.setVisible (false);
    host.setVisible (true);
    runFor (300.0);

    EXPECT_TRUE (ticksSince (stopped).empty());
    EXPECT_FALSE (clock->isTimerRunning());
}

// The editor itself, where no frames come: its meters follow the audio.
TEST (EditorWithoutFrames, MetersTheAudioFromItsOwnTimer)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        << "needs an X display; ctest runs this under xvfb-run";
    tolerateXErrors();

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    BaseAudioProcessor processor;
    processor.stopTimer();
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("wendrel-frames-settings-" + juce::Uuid().toDashedString());
    ASSERT_TRUE (settingsFolder.createDirectory());

    {
        BaseAudioProcessorEditor editor (processor, settingsFolder);
        editor.meteringClock().ignoreDisplayFrames (true);
        editor.addToDesktop (0);
        editor.setVisible (true);

        auto& bar = editor.inputMeter.leftBar;
        ASSERT_EQ (bar.level, -60.0f);

        juce::AudioBuffer<float> block (4, blockSize);
        juce::MidiBuffer midi;
        juce::int64 sample = 0;
        runFor (800.0, [&]
                {
                    fillToneBlock (block, sample, sampleRate);
                    processor.processBlock (block, midi); });

        // The tick set the level, and the bar's own step (run by the same
        // tick) took the peak from it.
        EXPECT_GT (bar.level, -30.0f);
        EXPECT_GT (bar.peakLevel, -30.0f);
        EXPECT_TRUE (editor.meteringClock().isTimerRunning());

        editor.removeFromDesktop();
        runFor (100.0);
        EXPECT_FALSE (editor.meteringClock().isTimerRunning());
    }

    settingsFolder.deleteRecursively();
}
