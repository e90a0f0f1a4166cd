#include "EngineTestSupport.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace testsupport;

namespace
{
using Clock = std::chrono::steady_clock;

/** Calls processBlock the way the plug-in wrappers do: under the callback
    lock, and clearing the buffer instead while the processor is suspended. */
void hostProcess (BaseAudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl (p.getCallbackLock());
    if (p.isSuspended())
        buffer.clear();
    else
        p.processBlock (buffer, midi);
}
} // namespace

TEST (Concurrency, AudioAutomationAndMessageThreadsTogether)
{
    const auto seed = testSeed();
    SCOPED_TRACE (seed);

    BaseAudioProcessor p;
    setLayout (p, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    prepare (p, 48000.0, 512);

    // At least 1.5 s, and however busy the machine is, long enough for every
    // thread to have done real work alongside the others (bounded all the same).
    const auto start = Clock::now();
    const auto minimumEnd = start + std::chrono::milliseconds (1500);
    const auto giveUp = start + std::chrono::seconds (120);
    std::atomic<bool> running { true };
    std::atomic<int> nonFinite { 0 };
    std::atomic<int> blocks { 0 };

    // Host audio thread: varying block lengths, and now and then a new
    // preparation between blocks, as hosts do when settings change.
    std::thread audio ([&]
                       {
        juce::Random rng (seed);
        juce::AudioBuffer<float> buffer (4, 512);
        juce::MidiBuffer midi;
        int blockSize = 512;

        while (running)
        {
            if (rng.nextInt (400) == 0)
            {
                blockSize = rng.nextBool() ? 512 : 256;
                p.setRateAndBufferSizeDetails (48000.0, blockSize);
                p.prepareToPlay (48000.0, blockSize);
            }

            const auto n = rng.nextInt (blockSize + 1);
            buffer.setSize (4, n, false, false, true);
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, rng.nextFloat() - 0.5f);

            hostProcess (p, buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++nonFinite;
            ++blocks;
        } });

    // Host automation: any parameter, any value.
    std::thread automation ([&]
                            {
        juce::Random rng (seed + 1);
        const auto& params = p.getParameters();
        while (running)
        {
            params[rng.nextInt (params.size())]->setValueNotifyingHost (rng.nextFloat());
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        } });

    // This thread plays the message thread: the editor's tick and the processor's timer.
    juce::AudioBuffer<float> levels[LevelQueueSlot::count];
    int ticks = 0;
    const auto enoughDone = [&]
    { return Clock::now() >= minimumEnd && blocks.load() >= 1000 && ticks >= 100; };

    while (! enoughDone() && Clock::now() < giveUp)
    {
        {
            const juce::ScopedLock sl (p.preparationLock);
            for (size_t q = 0; q < p.levelQueues.size(); ++q)
                p.levelQueues[q].pull (levels[q]);

            auto levelOf = [] (const juce::AudioBuffer<float>& b)
            {
                return juce::jmax (-60.0f, juce::Decibels::gainToDecibels (b.getNumSamples() > 0 ? b.getMagnitude (0, b.getNumSamples()) : 0.0f));
            };

            p.updateInputMeter (p.meterSmoothers[MeterSlot::inputLeft], levelOf (levels[LevelQueueSlot::input]));
            p.updateLowBandMeter (p.meterSmoothers[MeterSlot::lowBand], levelOf (levels[LevelQueueSlot::lowBand]));
            p.updateMidBandMeter (p.meterSmoothers[MeterSlot::midBand], levelOf (levels[LevelQueueSlot::midBand]));
            p.updateHighBandMeter (p.meterSmoothers[MeterSlot::highBand], levelOf (levels[LevelQueueSlot::highBand]));
            p.updateLowBandMeter (p.meterSmoothers[MeterSlot::sideChainLow], levelOf (levels[LevelQueueSlot::sideChainLow]));
            p.updateOutputMeter (p.meterSmoothers[MeterSlot::outputLeft], levelOf (levels[LevelQueueSlot::output]));

            for (auto& s : p.meterSmoothers)
                EXPECT_TRUE (std::isfinite (s.getCurrentValue()));
        }

        for (auto& c : p.compressors)
        {
            EXPECT_LE (c.gainComputer.gainReduction.load(), 0.0f);
            if (! c.isBypassed.load())
            {
                EXPECT_TRUE (std::isfinite (c.computeAutoMakeup()));
            }
        }

        if (++ticks % 5 == 0)
        {
            p.oversamplingChangeRequested = true;
            p.timerCallback();
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    running = false;
    audio.join();
    automation.join();

    EXPECT_FALSE (p.isSuspended());
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (nonFinite.load(), 0);
}

TEST (Concurrency, PreparationAndTheOversamplingTimerNeverShareAnOversampler)
{
    // Hosts may prepare on a thread of their own while the message thread runs
    // the processor's timer; both install oversamplers. One thread keeps
    // flipping the factor the master switches name and preparing; this thread
    // only runs the timer. Under ThreadSanitizer a timer that looked at the
    // compressors' oversamplers behind the preparation's back is reported;
    // elsewhere it could use one that the preparation had just freed.
    BaseAudioProcessor p;
    setLayout (p, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    prepare (p, 48000.0, 512);
    *p.oversamplingMasterParam = true;

    constexpr int preparations = 200;
    std::atomic<bool> preparing { true };

    std::thread host ([&]
                      {
        for (int i = 0; i < preparations; ++i)
        {
            const bool eightTimes = i % 2 == 0;
            p.os8xMasterParam->setValueNotifyingHost (eightTimes ? 1.0f : 0.0f);
            p.os4xMasterParam->setValueNotifyingHost (eightTimes ? 0.0f : 1.0f);
            p.prepareToPlay (48000.0, i % 3 == 0 ? 256 : 512);
        }
        preparing = false; });

    int ticks = 0;
    while (preparing)
    {
        p.timerCallback();
        ++ticks;
    }
    host.join();

    // Whoever installed last, what is installed fits the blocks it will get.
    p.timerCallback();
    EXPECT_FALSE (p.isSuspended());
    EXPECT_GT (ticks, 0);

    for (auto& c : p.compressors)
    {
        ASSERT_NE (c.oversampler, nullptr);
        EXPECT_EQ (c.oversampler->getOversamplingFactor(), 4u);
        EXPECT_GE (c.oversampledGainBuffer.getNumSamples(), 4 * p.preparedBlockSize);
    }
}
