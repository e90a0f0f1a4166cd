#include "engine/BaseAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/PinkNoise.h"
#include "support/XErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

// What an open editor costs the message thread of its host.
//
// The editor is put in a real window (run this under an X server, e.g.
// tests/support/with-display.sh build/bench/wendrel_editor_bench), the
// processor is fed on a thread of its own at real-time pace, and the CPU time
// of the message thread, where the editor paints, is measured while the
// framework's message loop runs. The window's graphics contexts are counted
// through its look-and-feel: one per frame the peer redraws, with the area of
// the regions it redraws.
//
// Each case runs three times and the median is reported, with the range of the
// three runs' CPU figures. The duration of a
// run is 20 s, or the number of seconds given as the first argument or in
// WENDREL_EDITOR_BENCH_SECONDS; WENDREL_EDITOR_BENCH_CASE=<text> runs only the
// cases whose name holds that text. Nothing is asserted: this reports, it does not
// judge.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** Counts the frames and pixels the window's peer redraws. */
class CountingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext (const juce::Image& imageToRenderOn,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip) override
    {
        ++frames;
        for (const auto& r : initialClip)
            pixels += (double) r.getWidth() * (double) r.getHeight();

        return juce::LookAndFeel_V4::createGraphicsContext (imageToRenderOn, origin, initialClip);
    }

    long frames = 0;
    double pixels = 0.0;
};

/** The host's window: holds the editor, as a host's plug-in window does. */
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::Component& editorToShow)
        : editor (editorToShow)
    {
        setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        setOpaque (true);
    }

    ~HostWindow() override
    {
        removeChildComponent (&editor);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    CountingLookAndFeel lookAndFeel;

private:
    juce::Component& editor;
};

/** Ten seconds of seeded pink noise per channel at the given RMS level,
    played in a loop. */
juce::AudioBuffer<float> programme (int numChannels, float rmsDb)
{
    auto noise = makePinkNoise (numChannels, (int) sampleRate * 10, 1234);

    float sumOfSquares = 0.0f;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto rms = noise.getRMSLevel (ch, 0, noise.getNumSamples());
        sumOfSquares += rms * rms;
    }

    noise.applyGain (juce::Decibels::decibelsToGain (rmsDb) / std::sqrt (sumOfSquares / (float) numChannels));
    return noise;
}

/** Plays the host's audio thread: pink noise (or silence) on the main input
    in 512-sample blocks at the pace of a 48 kHz device; the side chain gets
    silence. */
class RealTimeFeeder
{
public:
    RealTimeFeeder (BaseAudioProcessor& p, bool silent)
        : processor (p)
        , source (silent ? juce::AudioBuffer<float> (2, blockSize) : programme (2, -18.0f))
    {
        if (silent)
            source.clear();

        thread = std::thread ([this]
                              { run(); });
    }

    ~RealTimeFeeder()
    {
        stop = true;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> block (processor.getTotalNumInputChannels(), blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        int position = 0;

        while (! stop)
        {
            block.clear();

            for (int i = 0; i < blockSize; ++i, position = (position + 1) % source.getNumSamples())
                for (int ch = 0; ch < juce::jmin (2, block.getNumChannels()); ++ch)
                    block.setSample (ch, i, source.getSample (ch, position));

            processor.processBlock (block, midi);

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    BaseAudioProcessor& processor;
    juce::AudioBuffer<float> source;
    std::atomic<bool> stop { false };
    std::thread thread;
};

struct Measurement
{
    double cpuPercent = 0.0;
    double framesPerSecond = 0.0;
    double megapixelsPerSecond = 0.0;
};

void runMessageLoopFor (double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

enum class Input
{
    pinkNoise,
    silence,
    stopped
};

enum class Content
{
    editor,
    // The same window and processor with an empty component where the editor
    // would be: what any plug-in window costs in this host and framework (the
    // window's frame clock, the message loop, the processor's own timer), the
    // floor under the editor's idle figures.
    emptyComponent
};

/** One run: a fresh processor and editor in a window of the given size. */
Measurement measure (int width, int height, Input input, Content content, double settleSeconds, double seconds)
{
    BaseAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    std::unique_ptr<juce::Component> editor (content == Content::editor ? processor.createEditor()
                                                                        : new juce::Component());
    editor->setSize (width, height);

    HostWindow window (*editor);
    window.setTopLeftPosition (0, 0);
    tolerateXErrors();
    window.addToDesktop (0);
    window.setVisible (true);

    std::unique_ptr<RealTimeFeeder> feeder;
    if (input != Input::stopped)
        feeder = std::make_unique<RealTimeFeeder> (processor, input == Input::silence);

    runMessageLoopFor (settleSeconds);

    auto& counts = window.lookAndFeel;
    const auto frames = counts.frames;
    const auto pixels = counts.pixels;
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    const auto cpuStart = threadCpuSeconds();

    runMessageLoopFor (seconds);

    const auto cpu = threadCpuSeconds() - cpuStart;
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;

    feeder.reset();
    window.removeFromDesktop();

    return { 100.0 * cpu / wall, (double) (counts.frames - frames) / wall, (counts.pixels - pixels) / wall / 1.0e6 };
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main (int argc, char** argv)
{
    double seconds = 20.0;

    if (argc > 1)
        seconds = std::atof (argv[1]);
    else if (const auto* env = std::getenv ("WENDREL_EDITOR_BENCH_SECONDS"))
        seconds = std::atof (env);

    if (! (seconds > 0.0))
        seconds = 20.0;

    // The editor writes its scale to the settings file; keep the user's own out of it.
    const auto settings = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wendrel-editor-bench-" + juce::Uuid().toDashedString());
    settings.createDirectory();
    setenv ("WENDREL_SETTINGS_FOLDER", settings.getFullPathName().toRawUTF8(), 1);

    int status = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;

        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            std::fprintf (stderr, "no display: run under an X server, e.g. tests/support/with-display.sh\n");
            status = 1;
        }
        else
        {
            struct Case
            {
                const char* name;
                int width, height;
                Input input;
                double settle;
                Content content = Content::editor;
            };

            // Silence settles within a couple of seconds from a fresh
            // processor: nothing has ever moved. The playing cases are
            // measured past the meters' start.
            const Case cases[] = {
                { "1000x700, pink noise -18 dBFS RMS", 1000, 700, Input::pinkNoise, 2.0 },
                { "750x525, pink noise -18 dBFS RMS", 750, 525, Input::pinkNoise, 2.0 },
                { "1000x700, silent input, settled", 1000, 700, Input::silence, 3.0 },
                { "1000x700, transport stopped", 1000, 700, Input::stopped, 3.0 },
                { "1000x700, no editor, silent input", 1000, 700, Input::silence, 3.0, Content::emptyComponent },
                { "1000x700, no editor, transport stopped", 1000, 700, Input::stopped, 3.0, Content::emptyComponent },
            };

            std::printf ("editor cost, message thread, median of 3 runs of %.1f s\n", seconds);
            std::printf ("%-38s %10s %15s %10s %14s\n", "case", "CPU %", "(runs' range)", "frames/s", "Mpixel/s");

            // WENDREL_EDITOR_BENCH_CASE=<text> runs only the cases whose name holds it.
            const juce::String only (std::getenv ("WENDREL_EDITOR_BENCH_CASE") != nullptr ? std::getenv ("WENDREL_EDITOR_BENCH_CASE") : "");

            for (const auto& c : cases)
            {
                if (only.isNotEmpty() && ! juce::String (c.name).contains (only))
                    continue;

                std::vector<double> cpu, fps, mpix;

                for (int run = 0; run < 3; ++run)
                {
                    const auto m = measure (c.width, c.height, c.input, c.content, c.settle, seconds);
                    cpu.push_back (m.cpuPercent);
                    fps.push_back (m.framesPerSecond);
                    mpix.push_back (m.megapixelsPerSecond);
                }

                // The range shows how far this machine's noise moves a figure
                // from run to run; the idle figures sit close to it.
                const auto [lowest, highest] = std::minmax_element (cpu.begin(), cpu.end());
                std::printf ("%-38s %10.2f %7.2f–%-5.2f  %10.1f %14.3f\n", c.name, median (cpu), *lowest, *highest, median (fps), median (mpix));
                std::fflush (stdout);
            }

            double load[3] {};
            if (getloadavg (load, 3) == 3)
                std::printf ("load average %.2f %.2f %.2f on %d cores\n", load[0], load[1], load[2], juce::SystemStats::getNumCpus());
        }
    }

    settings.deleteRecursively();
    return status;
}
