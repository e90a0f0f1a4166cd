#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Runs a tick about every 33 ms while a component shows, paced by the
    display's vertical blank wherever the display gives one.

    Pacing by the display's frames costs the message thread no wake-ups of its
    own. But on Windows the framework signals a frame only where DXGI can wait
    for the vertical blank of the window's monitor (not under Wine, not on some
    remote or virtual displays), and there it also hands the window's repaints
    to the system only on a frame: with no frames the editor would stand still,
    even while the host or the system repaints its window.

    So when no frame has come for about 100 ms while the component shows, a
    33 ms timer of the clock's own ticks instead, and after each tick it has
    the window paint what the tick changed. It stops as soon as frames come at
    a display's pace again, and while the component does not show. Where
    frames come, no timer runs: a wait is armed only when the component
    starts showing, moves to another window, moves or changes size, or paints
    while the last frame is long past.
*/
class DisplayPacedClock : private juce::Timer,
                          private juce::ComponentMovementWatcher
{
public:
    /** Starts pacing `tick` for `owner`, which must outlive the clock. */
    DisplayPacedClock (juce::Component& owner, std::function<void()> tick);
    ~DisplayPacedClock() override;

    /** No more ticks from either source, for good. */
    void stop();

    /** The owner calls this from its paint(): a paint while the last frame is
        long past means the frames may have stopped (another monitor, a host
        that repaints a window whose frames never came). */
    void ownerPainted();

    /** Whether the clock's own timer runs: while it waits for a first frame,
        and while it ticks in place of the frames. */
    bool isTimerRunning() const noexcept { return juce::Timer::isTimerRunning(); }

    /** Ignores the display's frames, as on a system that gives none: lets the
        tests on any system see what such a system sees. */
    void ignoreDisplayFrames (bool shouldIgnore) { ignoringFrames = shouldIgnore; }

    static constexpr double tickIntervalMs = 33.0;
    static constexpr double frameWaitMs = 100.0;

private:
    void onFrame();
    void timerCallback() override;
    void tickIfDue (double now);
    void waitForFramesIfLate();

    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;
    void showingMayHaveChanged();

    juce::Component& owner;
    std::function<void()> tick;
    juce::VBlankAttachment frames;
    double lastTickMs = 0.0;
    double lastFrameMs = -1.0e9;
    bool tickingInPlaceOfFrames = false;
    bool ignoringFrames = false;
    bool stopped = false;
};
