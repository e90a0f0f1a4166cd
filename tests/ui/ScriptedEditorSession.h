#pragma once

#include "EditorFixture.h"
#include "MouseEvents.h"
#include "support/DrumVoices.h"

#include <cmath>
#include <functional>
#include <vector>

// A scripted session runs on one thread, so ThreadSanitizer has nothing to
// look at, while its instrumented renders of every tick take minutes
// (AddressSanitizer still runs the script).
#if defined(__SANITIZE_THREAD__)
constexpr bool underThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool underThreadSanitizer = true;
#else
constexpr bool underThreadSanitizer = false;
#endif
#else
constexpr bool underThreadSanitizer = false;
#endif

/** A scripted session with the editor, for tests that look at what it shows
    tick by tick: seeded drum-like audio at changing levels with stretches of
    silence, a side-chain switched on for the mid band, the low band soloed
    and released, the high band bypassed and brought back, oversampling
    switched on and 8x chosen, the low crossover dragged on the band display,
    and silence until every meter has come to rest.

    Every step happens on this thread, in a fixed order, with no wall-clock
    time involved: the audio is processed here between ticks, the processor's,
    editor's and widgets' timers are stopped and their callbacks called by
    hand, and messages are delivered at fixed points. The seed is fixed too
    (WENDREL_TEST_SEED does not apply), since what the tests compare belongs
    to one signal.

    A test calls startSession() once, then runTick() for every tick from 0 to
    lastTick in turn. */
class ScriptedEditorSession : public EditorFixture
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    /** 1536 samples, 32 ms of audio: about one 33 ms editor tick. */
    static constexpr int blocksPerTick = 3;
    /** Ticks after which the processor's 200 ms timer would have run once more. */
    static constexpr int processorTimerTicks = 6;
    static constexpr juce::int64 audioSeed = 20240611;
    static constexpr int lastTick = 669;

    /** Seeded drum-like bursts at 120 beats per minute for the main input, and
        noise bursts on the off-beats for the side-chain input, each at a level
        the script sets. The main input: a kick with a falling pitch on beats 1
        and 3, a noise snare on 2 and 4, a differenced-noise hi-hat on every
        eighth, leaning right so the two master bars differ. */
    class ScriptedAudio
    {
    public:
        float mainGain = 0.0f;
        float sideChainGain = 0.0f;

        /** Channels 0-1 main input, 2-3 side chain. */
        void render (juce::AudioBuffer<float>& block)
        {
            for (int i = 0; i < block.getNumSamples(); ++i, ++sample)
            {
                const auto noise = random.nextFloat() * 2.0f - 1.0f;
                const auto sideNoise = random.nextFloat() * 2.0f - 1.0f;
                drums.step (sample, noise, sampleRate);

                float side = 0.0f;
                if (drums.eighthStep % 2 == 1)
                    side = (float) std::exp (-drums.timeInEighth / 0.08) * sideNoise;

                block.setSample (0, i, mainGain * (drums.kick + drums.snare + 0.4f * drums.hat));
                block.setSample (1, i, mainGain * (drums.kick + 0.6f * drums.snare + drums.hat));
                block.setSample (2, i, sideChainGain * side);
                block.setSample (3, i, sideChainGain * 0.8f * side);
            }
        }

    private:
        juce::Random random { audioSeed };
        juce::int64 sample = 0;
        DrumVoices drums;
    };

    struct Event
    {
        int tick;
        const char* what;
        std::function<void()> action;
    };

    /** The script, in tick order; each event happens before that tick's audio. */
    std::vector<Event> script()
    {
        auto& e = *editor;
        std::vector<Event> result {
            { 0, "drums at -6 dB, side-chain bursts", [this]
              { audio.mainGain = 0.5f; audio.sideChainGain = 0.7f; } },
            { 60, "drums at 0 dB", [this]
              { audio.mainGain = 1.0f; } },
            { 100, "silence on the main input", [this]
              { audio.mainGain = 0.0f; } },
            { 135, "drums at -12 dB", [this]
              { audio.mainGain = 0.25f; } },
            { 150, "mid band Ext S/C on", [this, &e]
              { clickButton (e.midBand.sideChainButton); } },
            { 175, "low band Solo on", [this, &e]
              { clickButton (e.lowBand.soloButton); } },
            { 200, "low band Solo off", [this, &e]
              { clickButton (e.lowBand.soloButton); } },
            { 215, "high band Bypass on", [this, &e]
              { clickButton (e.highBand.bypassButton); } },
            { 240, "high band Bypass off", [this, &e]
              { clickButton (e.highBand.bypassButton); } },
            { 250, "OS on", [this, &e]
              { clickButton (e.oversamplingButton); } },
            { 256, "8x", [this, &e]
              { clickButton (e.os8xButton); } },
            { 265, "press on the low crossover line", [this]
              { pressOnLowCrossover(); } },
        };

        for (int step = 1; step <= 12; ++step)
            result.push_back ({ 265 + step, "drag the low crossover a step to the right", [this, step]
                                { dragLowCrossover (step); } });

        result.push_back ({ 278, "release", [this]
                            { releaseMouse(); } });
        result.push_back ({ 290, "silence on both inputs until everything rests", [this]
                            { audio.mainGain = 0.0f; audio.sideChainGain = 0.0f; } });
        return result;
    }

    /** Sets every band to compress hard enough to move its needle (threshold
        -30 dB, ratio 4; the high band's make-up automatic, so its knob follows
        the estimate), enables the side-chain input, and opens the editor at
        the given size with every timer stopped. */
    void startSession (int width, int height)
    {
        for (int band = 0; band < 3; ++band)
        {
            const auto threshold = bandKey (BandParam::threshold, band);
            const auto ratio = bandKey (BandParam::ratio, band);
            setParam (threshold, param (threshold).convertTo0to1 (-30.0f));
            setParam (ratio, param (ratio).convertTo0to1 (3.0f)); // ratio 4
        }
        setParam (ParamKey::autoMakeupHigh, 1.0f);

        auto layout = processor.getBusesLayout();
        layout.getChannelSet (true, 1) = juce::AudioChannelSet::stereo();
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (sampleRate, blockSize);

        auto& e = openEditor();
        e.setSize (width, height);
        e.setVisible (true);
        ASSERT_EQ (e.getWidth(), width);
        ASSERT_EQ (e.getHeight(), height);

        timers.clear();
        collectTimers (e, timers);

        events = script();
        nextEvent = events.begin();
    }

    /** One tick of the session: the tick's events, its audio, the processor's
        timer when due, every timer of the editor and its widgets, and then the
        messages they posted. */
    void runTick (int tick)
    {
        for (; nextEvent != events.end() && nextEvent->tick == tick; ++nextEvent)
        {
            SCOPED_TRACE (nextEvent->what);
            nextEvent->action();
            lastEvent = juce::String (nextEvent->what) + " (tick " + juce::String (tick) + ")";
        }

        for (int i = 0; i < blocksPerTick; ++i)
        {
            audio.render (block);
            processor.processBlock (block, midi);
        }

        if (tick % processorTimerTicks == processorTimerTicks - 1)
            processor.timerCallback();

        for (auto* timer : timers)
            timer->timerCallback();
        deliverPendingMessages();
    }

    bool scriptFinished() const { return nextEvent == events.end(); }

    /** Every timer among the component and its children, the component first,
        then its children depth-first in their order. */
    static void collectTimers (juce::Component& component, std::vector<juce::Timer*>& found)
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (&component))
            found.push_back (timer);

        for (auto* child : component.getChildren())
            collectTimers (*child, found);
    }

    /** A user's click on a button, through the framework's click path. The
        framework shows a clicked button pressed until a 100 ms timer of its
        own, on the wall clock, lets it go; a pointer would leave it hovered
        instead. Neither is part of the script, so it is let go at once. */
    void clickButton (juce::Button& button)
    {
        const auto wasOn = button.getToggleState();
        click (button);
        button.setState (juce::Button::buttonNormal);
        ASSERT_NE (button.getToggleState(), wasOn) << button.getName() << ": the click did not take";
    }

    FrequencyVisualizer& display() { return editor->frequencyVisualizer; }

    /** A left-button mouse event at `position` in `c`'s coordinates, at a fixed time. */
    static juce::MouseEvent mouseEventOn (juce::Component& c, juce::Point<float> position)
    {
        return leftButtonEventOn (c, position, juce::Time());
    }

    // Presses and drags that begin on the band display reach the editor, which
    // listens to every child, in the display's coordinates.
    void pressOnLowCrossover()
    {
        pressPoint = { display().lowCrossoverLine.getStartX(), (float) display().getHeight() * 0.5f };
        editor->mouseDown (mouseEventOn (display(), pressPoint));
        ASSERT_TRUE (editor->draggingLowCrossover);
    }

    /** Step n puts the pointer n fortieths of the display's width right of the press. */
    void dragLowCrossover (int step)
    {
        const auto x = pressPoint.x + (float) step * (float) display().getWidth() / 40.0f;
        editor->mouseDrag (mouseEventOn (display(), { x, pressPoint.y }));
    }

    void releaseMouse()
    {
        editor->mouseUp (mouseEventOn (display(), pressPoint));
    }

    ScriptedAudio audio;
    /** The last event that happened, for failure messages. */
    juce::String lastEvent;
    std::vector<juce::Timer*> timers;
    juce::Point<float> pressPoint;
    std::vector<Event> events;
    std::vector<Event>::const_iterator nextEvent;
    juce::AudioBuffer<float> block { 4, blockSize };
    juce::MidiBuffer midi;
};
