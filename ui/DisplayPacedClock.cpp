#include "DisplayPacedClock.h"

namespace
{
// A tick at every second frame at 60 Hz, every third at 100 Hz: 33 ms give
// or take a frame.
constexpr double shortestTickMs = 29.0;

// Frames that follow each other this closely come at a display's pace; one
// stray frame after a long gap does not end the ticks in their place.
constexpr double framePaceMs = 50.0;
} // namespace

DisplayPacedClock::DisplayPacedClock (juce::Component& ownerToTick, std::function<void()> tickToRun)
    : juce::ComponentMovementWatcher (&ownerToTick)
    , owner (ownerToTick)
    , tick (std::move (tickToRun))
    , frames (&ownerToTick, [this]
              { onFrame(); })
{
    waitForFramesIfLate();
}

DisplayPacedClock::~DisplayPacedClock()
{
    stopTimer();
}

void DisplayPacedClock::stop()
{
    stopped = true;
    frames = juce::VBlankAttachment();
    stopTimer();
}

void DisplayPacedClock::onFrame()
{
    if (ignoringFrames || stopped)
        return;

    const auto now = juce::Time::getMillisecondCounterHiRes();

    // A frame ends the wait for one; the ticks in place of frames end when
    // frames come at a display's pace again.
    if (juce::Timer::isTimerRunning() && (! tickingInPlaceOfFrames || now - lastFrameMs < framePaceMs))
    {
        tickingInPlaceOfFrames = false;
        stopTimer();
    }

    lastFrameMs = now;
    tickIfDue (now);
}

void DisplayPacedClock::timerCallback()
{
    if (! owner.isShowing())
    {
        tickingInPlaceOfFrames = false;
        stopTimer();
        return;
    }

    if (! tickingInPlaceOfFrames)
    {
        // The wait is over and no frames came.
        tickingInPlaceOfFrames = true;
        startTimer ((int) tickIntervalMs);
    }

    tickIfDue (juce::Time::getMillisecondCounterHiRes());

    // Without frames the window would keep the repaints the tick asked for
    // until the system repaints it for reasons of its own.
    if (auto* peer = owner.getPeer())
        peer->performAnyPendingRepaintsNow();
}

void DisplayPacedClock::tickIfDue (double now)
{
    if (now - lastTickMs < shortestTickMs)
        return;

    lastTickMs = now;
    tick();
}

void DisplayPacedClock::waitForFramesIfLate()
{
    if (stopped || juce::Timer::isTimerRunning())
        return;

    if (juce::Time::getMillisecondCounterHiRes() - lastFrameMs < frameWaitMs)
        return;

    // Asked last: on Linux whether a window shows is a round trip to the X
    // server, which an editor whose frames come must not pay at every paint.
    if (owner.isShowing())
        startTimer ((int) frameWaitMs);
}

void DisplayPacedClock::ownerPainted()
{
    waitForFramesIfLate();
}

void DisplayPacedClock::componentMovedOrResized (bool, bool)
{
    waitForFramesIfLate();
}

void DisplayPacedClock::componentPeerChanged()
{
    // Another window's frames may not come; the frames of the old one say
    // nothing about it.
    lastFrameMs = -1.0e9;
    tickingInPlaceOfFrames = false;
    stopTimer();
    showingMayHaveChanged();
}

void DisplayPacedClock::componentVisibilityChanged()
{
    showingMayHaveChanged();
}

void DisplayPacedClock::showingMayHaveChanged()
{
    if (owner.isShowing())
    {
        waitForFramesIfLate();
        return;
    }

    tickingInPlaceOfFrames = false;
    stopTimer();
}
