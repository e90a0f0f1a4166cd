#include "EditorFixture.h"
#include "MouseEvents.h"
#include "RenderHashFile.h"
#include "support/ImageHash.h"

#include <cmath>
#include <functional>
#include <vector>

// The whole editor, rendered at a series of ticks of a scripted session, must
// look exactly as it did when the hashes in tests/fixtures/editor were
// recorded. Work on how and when the editor repaints may change how much is
// drawn, never what the user sees.
//
// The session runs at 1000 x 700 and at 750 x 525, each from a fresh
// processor and editor: seeded drum-like audio at changing levels with
// stretches of silence, a side-chain switched on for the mid band, the low
// band soloed and released, the high band bypassed and brought back,
// oversampling switched on and 8x chosen, the low crossover dragged on the
// band display, and silence until every meter has come to rest. After every
// tick the editor is rendered as a window would paint it; at the ticks listed
// in `checkedTicks` the render's pixels are hashed and compared.
//
// Every step happens on this thread, in a fixed order, with no wall-clock
// time involved: the audio is processed here between ticks, the processor's,
// editor's and widgets' timers are stopped and their callbacks called by
// hand, and messages are delivered at fixed points. The seed is fixed too
// (WENDREL_TEST_SEED does not apply), since the hashes belong to one signal.
//
// Recording: run with WENDREL_RECORD_FIXTURES=1 to rewrite the hashes from
// the current build instead of comparing, e.g.
//
//     WENDREL_RECORD_FIXTURES=1 build/tests/wendrel_ui_tests --gtest_filter='EditorRenderFixture.*'
//
// and commit tests/fixtures/editor/render-hashes.txt. Record only from a
// build whose pictures are known to be right.
//
// On a mismatch the render is written to build/tests/output/editor-renders/
// as mismatch-<size>-tick-<n>.png, and the failure names the size and tick.
// A few renders of every run are written there as well, for a person to look at.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
/** 1536 samples, 32 ms of audio: about one 33 ms editor tick. */
constexpr int blocksPerTick = 3;
/** Ticks after which the processor's 200 ms timer would have run once more. */
constexpr int processorTimerTicks = 6;
constexpr juce::int64 audioSeed = 20240611;

// Everything here runs on one thread, so ThreadSanitizer has nothing to look
// at, while its instrumented renders of every tick take minutes (AddressSanitizer
// still runs the script).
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

/** The ticks whose renders are compared with the recorded ones. */
const std::vector<int> checkedTicks {
    5,
    15,
    30,
    45,
    59, // drums
    61,
    70,
    85,
    99, // louder
    101,
    106,
    115,
    125,
    134, // silence: the meters fall
    140,
    151,
    165, // drums again; mid band side chain
    176,
    190,
    201, // low band solo on, off
    216,
    230,
    241, // high band bypass on, off
    251,
    257,
    264, // "OS", "8x", the new oversamplers
    266,
    271,
    277,
    279,
    285, // the low crossover dragged and let go
    291,
    300,
    330,
    360,
    420,
    500,
    600,
    650,
    669 // silence until at rest
};

/** Renders also written as pictures on every run. */
const std::vector<int> pictureTicks { 45, 151, 216, 271, 669 };

constexpr int lastTick = 669;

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
            const auto eighth = (int) (sample / eighthLength);
            const auto t = (double) (sample % eighthLength) / sampleRate;
            const auto step = eighth % 8;
            const auto noise = random.nextFloat() * 2.0f - 1.0f;
            const auto sideNoise = random.nextFloat() * 2.0f - 1.0f;

            float kick = 0.0f, snare = 0.0f, side = 0.0f;

            if (step == 0 || step == 4)
            {
                kickPhase += juce::MathConstants<double>::twoPi * (50.0 + 70.0 * std::exp (-t / 0.03)) / sampleRate;
                kick = 0.6f * (float) (std::exp (-t / 0.15) * std::sin (kickPhase));
            }
            else
                kickPhase = 0.0;

            if (step == 2 || step == 6)
                snare = (float) (std::exp (-t / 0.07) * (0.3 * noise + 0.25 * std::sin (juce::MathConstants<double>::twoPi * 185.0 * t)));

            if (step % 2 == 1)
                side = (float) std::exp (-t / 0.08) * sideNoise;

            const float hat = (float) (0.3 * std::exp (-t / 0.02)) * (noise - lastNoise);
            lastNoise = noise;

            block.setSample (0, i, mainGain * (kick + snare + 0.4f * hat));
            block.setSample (1, i, mainGain * (kick + 0.6f * snare + hat));
            block.setSample (2, i, sideChainGain * side);
            block.setSample (3, i, sideChainGain * 0.8f * side);
        }
    }

private:
    static constexpr juce::int64 eighthLength = (juce::int64) (sampleRate / 4);

    juce::Random random { audioSeed };
    juce::int64 sample = 0;
    double kickPhase = 0.0;
    float lastNoise = 0.0f;
};

juce::File outputFolder()
{
    const auto folder = juce::File (WENDREL_TEST_OUTPUT_DIR).getChildFile ("editor-renders");
    folder.createDirectory();
    return folder;
}

bool writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = outputFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** This source file, found from the path the compiler was given: absolute,
    or (when ccache rewrote it under its base_dir) relative to the folder the
    compiler ran in, the build tree's root for Ninja and its tests folder for
    Makefiles. */
juce::File thisSourceFile()
{
    const juce::String path (__FILE__);

    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    const auto testsBuildFolder = juce::File (WENDREL_TEST_OUTPUT_DIR).getParentDirectory();

    for (const auto& folder : { testsBuildFolder.getParentDirectory(), testsBuildFolder })
        if (const auto candidate = folder.getChildFile (path); candidate.existsAsFile())
            return candidate;

    return {};
}

RenderHashFile hashFile()
{
    return RenderHashFile (thisSourceFile().getParentDirectory().getSiblingFile ("fixtures/editor/render-hashes.txt"));
}

bool recording()
{
    return juce::SystemStats::getEnvironmentVariable ("WENDREL_RECORD_FIXTURES", {}).trim() == "1";
}

/** A left-button mouse event at `position` in `c`'s coordinates, at a fixed time. */
juce::MouseEvent mouseEventOn (juce::Component& c, juce::Point<float> position)
{
    return leftButtonEventOn (c, position, juce::Time());
}

/** Every timer among the component and its children, the component first,
    then its children depth-first in their order. */
void collectTimers (juce::Component& component, std::vector<juce::Timer*>& timers)
{
    if (auto* timer = dynamic_cast<juce::Timer*> (&component))
        timers.push_back (timer);

    for (auto* child : component.getChildren())
        collectTimers (*child, timers);
}
} // namespace

class EditorRenderFixture : public EditorFixture
{
protected:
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
        std::vector<Event> events {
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
            events.push_back ({ 265 + step, "drag the low crossover a step to the right", [this, step]
                                { dragLowCrossover (step); } });

        events.push_back ({ 278, "release", [this]
                            { releaseMouse(); } });
        events.push_back ({ 290, "silence on both inputs until everything rests", [this]
                            { audio.mainGain = 0.0f; audio.sideChainGain = 0.0f; } });
        return events;
    }

    /** Runs the whole script at one size, comparing (or recording) the renders. */
    void runAt (int width, int height)
    {
        if (underThreadSanitizer)
            GTEST_SKIP() << "single-threaded: nothing for ThreadSanitizer to find";

        const auto size = juce::String (width) + "x" + juce::String (height);
        SCOPED_TRACE ("editor at " + size + ", audio seed " + juce::String (audioSeed));

        // A mismatch from an earlier run must not be taken for one of this run.
        for (const auto& old : outputFolder().findChildFiles (juce::File::findFiles, false, "mismatch-" + size + "-*.png"))
            old.deleteFile();

        // Every band compresses hard enough to move its needle (threshold
        // -30 dB, ratio 4); the high band's make-up is automatic, so its knob
        // follows the estimate.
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

        const auto recorded = hashFile().read (size);
        RenderHashFile::Hashes rendered;

        if (! recording())
        {
            ASSERT_FALSE (recorded.empty()) << "no hashes recorded for " << size << " in "
                                            << hashFile().file.getFullPathName() << "; record them with WENDREL_RECORD_FIXTURES=1";
        }

        const auto events = script();
        auto nextEvent = events.begin();
        juce::AudioBuffer<float> block (4, blockSize);
        juce::MidiBuffer midi;

        for (int tick = 0; tick <= lastTick; ++tick)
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

            const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
            deliverPendingMessages(); // what the paint posted, as the message loop would

            if (std::find (checkedTicks.begin(), checkedTicks.end(), tick) == checkedTicks.end())
                continue;

            const auto hash = imageHash (image);
            rendered[tick] = hash;

            const auto name = size + "-tick-" + juce::String (tick).paddedLeft ('0', 4);
            if (std::find (pictureTicks.begin(), pictureTicks.end(), tick) != pictureTicks.end())
            {
                EXPECT_TRUE (writePng (image, name)) << name;
            }

            if (recording())
                continue;

            const auto expected = recorded.find (tick);
            if (expected == recorded.end())
            {
                ADD_FAILURE() << size << " tick " << tick << ": no recorded hash (the script changed? record again)";
                continue;
            }

            if (expected->second != hash)
            {
                const auto written = writePng (image, "mismatch-" + name);
                ADD_FAILURE() << size << " tick " << tick << ", after " << lastEvent << ": the render differs from the recorded one (hash "
                              << imageHashText (hash) << ", recorded " << imageHashText (expected->second) << "); "
                              << (written ? "written to " + outputFolder().getChildFile ("mismatch-" + name + ".png").getFullPathName()
                                          : juce::String ("could not write it"));
            }
        }

        EXPECT_EQ (nextEvent, events.end()) << "events after the last tick";

        // At rest: the last checked renders are all alike.
        EXPECT_EQ (rendered.at (650), rendered.at (lastTick)) << size << ": still changing at the end of the script";

        if (recording())
        {
            const juce::String header ("# Hashes of the editor's renders during the scripted session of\n"
                                       "# tests/ui/EditorRenderFixtureTest.cpp: <size> <tick> <64-bit FNV-1a of the ARGB pixels>.\n"
                                       "# Written by that test with WENDREL_RECORD_FIXTURES=1; not edited by hand.\n");
            EXPECT_TRUE (hashFile().write (size, rendered, header)) << hashFile().file.getFullPathName();
        }
        else
        {
            for (const auto& entry : recorded)
            {
                EXPECT_TRUE (rendered.count (entry.first) == 1) << size << " tick " << entry.first
                                                                << " is recorded but no longer checked (record again)";
            }
        }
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
    juce::String lastEvent;
    std::vector<juce::Timer*> timers;
    juce::Point<float> pressPoint;
};

TEST_F (EditorRenderFixture, RendersMatchTheRecordedOnesAtFullSize)
{
    runAt (1000, 700);
}

TEST_F (EditorRenderFixture, RendersMatchTheRecordedOnesAtSmallestSize)
{
    runAt (750, 525);
}
