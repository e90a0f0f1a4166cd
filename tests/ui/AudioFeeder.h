#pragma once

#include "engine/BaseAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/** Plays the part of a host's audio thread: calls processBlock in a loop on a
    thread of its own, filling each block from a generator that the test may
    swap while it runs. Blocks come about ten times faster than real time, and
    the thread gives up on its own after a bounded time so that a failing test
    cannot leave it running. The time limits are far beyond what a test takes
    on a machine busy with sanitizers and parallel builds: they only bound a
    failure, and a passing test never waits for them.

    Whatever the audio thread writes keeps moving while it runs (the automatic
    times, the gain reduction), so a test that compares such a value with one
    the editor took must hold the thread with pause() around both readings.

    The generator receives the block (all channels of all enabled buses) and
    the index of its first sample since the feeder started. */
class AudioFeeder
{
public:
    using Generator = std::function<void (juce::AudioBuffer<float>& block, juce::int64 firstSample)>;

    AudioFeeder (BaseAudioProcessor& processorToFeed, int numChannels, int blockSize, Generator generatorToUse, double maximumSeconds = 300.0)
        : processor (processorToFeed)
        , generator (std::move (generatorToUse))
        , buffer (numChannels, blockSize)
        , deadline (std::chrono::steady_clock::now() + std::chrono::milliseconds ((juce::int64) (maximumSeconds * 1000.0)))
    {
        thread = std::thread ([this]
                              { run(); });
    }

    ~AudioFeeder() { stop(); }

    /** Takes effect from the next block on. */
    void setGenerator (Generator newGenerator)
    {
        const std::lock_guard<std::mutex> lock (blockMutex);
        generator = std::move (newGenerator);
    }

    /** Holds the thread between two blocks for as long as the returned lock
        lives: nothing the processor's audio side writes changes meanwhile.
        Waiting for blocks while holding it times out. */
    [[nodiscard]] std::unique_lock<std::mutex> pause() { return std::unique_lock<std::mutex> (blockMutex); }

    /** Stops the thread after the block in progress; idempotent. */
    void stop()
    {
        stopRequested = true;

        if (thread.joinable())
            thread.join();
    }

    /** Waits until `count` more blocks than now have been processed; false when
        the thread stopped or a minute passed. */
    bool waitForMoreBlocks (juce::int64 count)
    {
        std::unique_lock<std::mutex> lock (progressMutex);
        const auto target = blocks.load() + count;
        return progress.wait_for (lock, waitLimit, [&]
                                  { return blocks.load() >= target || finished.load(); })
               && blocks.load() >= target;
    }

    /** Waits until the condition holds, checked after every block; false when
        the thread stopped or a minute passed. */
    bool waitUntil (std::function<bool()> condition)
    {
        std::unique_lock<std::mutex> lock (progressMutex);
        return progress.wait_for (lock, waitLimit, [&]
                                  { return condition() || finished.load(); })
               && condition();
    }

private:
    static constexpr std::chrono::seconds waitLimit { 60 };

    void run()
    {
        juce::MidiBuffer midi;
        juce::int64 sample = 0;

        while (! stopRequested && std::chrono::steady_clock::now() < deadline)
        {
            {
                const std::lock_guard<std::mutex> lock (blockMutex);
                buffer.clear();
                generator (buffer, sample);
                processor.processBlock (buffer, midi);
            }

            sample += buffer.getNumSamples();

            {
                const std::lock_guard<std::mutex> lock (progressMutex);
                ++blocks;
            }
            progress.notify_all();

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        {
            const std::lock_guard<std::mutex> lock (progressMutex);
            finished = true;
        }
        progress.notify_all();
    }

    BaseAudioProcessor& processor;
    /** Held while a block is made and processed. */
    std::mutex blockMutex;
    Generator generator;
    juce::AudioBuffer<float> buffer;
    const std::chrono::steady_clock::time_point deadline;

    std::mutex progressMutex;
    std::condition_variable progress;
    std::atomic<juce::int64> blocks { 0 };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> finished { false };
    std::thread thread;
};
