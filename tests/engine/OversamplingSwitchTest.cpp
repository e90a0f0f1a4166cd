#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <new>

using namespace testsupport;

namespace
{
int factorOf (const SimpleCompressor& c) { return (int) c.oversampler->getOversamplingFactor(); }

struct SwitchFixture : ::testing::Test
{
    BaseAudioProcessor p;

    void SetUp() override { prepare (p, 48000.0, 512); }

    void request()
    {
        p.oversamplingChangeRequested = true;
        p.timerCallback();
        EXPECT_FALSE (p.oversamplingChangeRequested);
        EXPECT_FALSE (p.isSuspended());
    }

    void processOneBlock()
    {
        juce::AudioBuffer<float> b (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                b.setSample (ch, i, 0.5f * std::sin (0.05f * (float) i));
        juce::MidiBuffer midi;
        p.processBlock (b, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (b.getSample (ch, i)));
    }
};
} // namespace

TEST_F (SwitchFixture, EightTimesWhenOnlyOs8xIsOn)
{
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = false;
    *p.os8xMasterParam = true;
    request();

    for (auto& c : p.compressors)
    {
        EXPECT_EQ (factorOf (c), 8);
        EXPECT_EQ (c.oversampledGainBuffer.getNumChannels(), 2);
        EXPECT_EQ (c.oversampledGainBuffer.getNumSamples(), 8 * 512);
    }
    processOneBlock();
}

TEST_F (SwitchFixture, FourTimesWinsWhenBothAreOn)
{
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = true;
    *p.os8xMasterParam = true;
    request();
    for (auto& c : p.compressors)
    {
        EXPECT_EQ (factorOf (c), 4);
        EXPECT_EQ (c.oversampledGainBuffer.getNumSamples(), 4 * 512);
    }
    processOneBlock();
}

TEST_F (SwitchFixture, RequestWithOversamplingOffIsDropped)
{
    auto* before = p.compressors[1].oversampler.get();
    *p.oversamplingMasterParam = false;
    request();
    EXPECT_EQ (p.compressors[1].oversampler.get(), before);
    EXPECT_EQ (factorOf (p.compressors[1]), 2);

    // Nothing chosen: dropped as well.
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = false;
    request();
    EXPECT_EQ (p.compressors[1].oversampler.get(), before);
    EXPECT_EQ (factorOf (p.compressors[1]), 2);
}

TEST_F (SwitchFixture, TheNamedFactorIsInstalledWithoutARequest)
{
    // Nothing asks (no editor is open): the timer installs what the master
    // switches name all the same, so a project sounds the same whether or
    // not its editor has been opened.
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = false;
    *p.os8xMasterParam = true;
    p.timerCallback();

    for (auto& c : p.compressors)
    {
        EXPECT_EQ (factorOf (c), 8);
        EXPECT_EQ (c.oversampledGainBuffer.getNumSamples(), 8 * 512);
    }
    processOneBlock();

    *p.os4xMasterParam = true;
    p.timerCallback();
    for (auto& c : p.compressors)
        EXPECT_EQ (factorOf (c), 4);
    processOneBlock();
}

TEST (OversamplingSwitch, PreparationInstallsTheNamedFactor)
{
    // A restored project's settings usually arrive before playback starts.
    BaseAudioProcessor p;
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = false;
    *p.os8xMasterParam = true;
    prepare (p, 44100.0, 300);

    for (auto& c : p.compressors)
    {
        EXPECT_EQ (factorOf (c), 8);
        EXPECT_EQ (c.oversampledGainBuffer.getNumSamples(), 8 * 300);
    }

    // Oversampling off: whatever is installed stays.
    BaseAudioProcessor q;
    *q.os8xMasterParam = true;
    prepare (q, 44100.0, 300);
    for (auto& c : q.compressors)
        EXPECT_EQ (factorOf (c), 2);
}

TEST (OversamplingSwitch, AnInstalledFactorIsNotInstalledAgain)
{
    // Two processors play the same audio at 4x; one of them gets a request
    // between blocks (as opening the editor raises one). Installing the same
    // factor again would reset the oversamplers' filters mid-stream and
    // suspend processing, so it does not happen: the audio stays the same.
    BaseAudioProcessor a, b;

    for (auto* p : { &a, &b })
    {
        *p->oversamplingMasterParam = true;
        prepare (*p, 48000.0, 256);
        for (auto& c : p->compressors)
            *c.thresholdParam = -30.0f;
    }

    const auto* installed = a.compressors[0].oversampler.get();
    juce::MidiBuffer midi;

    for (int block = 0; block < 12; ++block)
    {
        if (block == 5)
        {
            a.oversamplingChangeRequested = true;
            a.timerCallback();
            EXPECT_FALSE (a.oversamplingChangeRequested);
            EXPECT_EQ (a.compressors[0].oversampler.get(), installed);
        }

        juce::AudioBuffer<float> x (2, 256), y (2, 256);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                x.setSample (ch, i, 0.7f * std::sin (0.031f * (float) (block * 256 + i) * (float) (ch + 1)));
        y.makeCopyOf (x);

        a.processBlock (x, midi);
        b.processBlock (y, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (x.getSample (ch, i), y.getSample (ch, i)) << "block " << block << ", sample " << i;
    }
}

TEST (OversamplingSwitch, BeforePreparationTheBlockSizeIsZero)
{
    BaseAudioProcessor p;
    *p.oversamplingMasterParam = true;
    p.oversamplingChangeRequested = true;
    p.timerCallback();
    EXPECT_FALSE (p.isSuspended());
    for (auto& c : p.compressors)
    {
        EXPECT_EQ (factorOf (c), 4);
        EXPECT_EQ (c.oversampledGainBuffer.getNumSamples(), 0);
    }

    // The next preparation sizes them for the real block size.
    prepare (p, 48000.0, 256);
    for (auto& c : p.compressors)
        EXPECT_EQ (c.oversampledGainBuffer.getNumSamples(), 4 * 256);

    juce::AudioBuffer<float> b (2, 256);
    b.clear();
    juce::MidiBuffer midi;
    p.processBlock (b, midi);
}

TEST_F (SwitchFixture, FailureLeavesTheOldOversamplersWorkingAndProcessingResumed)
{
    // First install 8x, then make the switch to 4x fail half-way through.
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = false;
    *p.os8xMasterParam = true;
    request();

    int calls = 0;
    p.oversamplerFactory = [&calls] (int stages)
    {
        if (++calls == 2)
            throw std::bad_alloc();
        return SimpleCompressor::makeOversampler (stages);
    };

    SimpleCompressor::Oversampler* before[3];
    for (size_t b = 0; b < 3; ++b)
        before[b] = p.compressors[b].oversampler.get();

    *p.os4xMasterParam = true;
    p.oversamplingChangeRequested = true;
    EXPECT_THROW (p.timerCallback(), std::bad_alloc);
    EXPECT_FALSE (p.isSuspended());

    // Every band keeps its 8x oversampler with the 8x gain buffer.
    for (size_t b = 0; b < 3; ++b)
    {
        EXPECT_EQ (p.compressors[b].oversampler.get(), before[b]);
        EXPECT_EQ (p.compressors[b].oversampledGainBuffer.getNumSamples(), 8 * 512);
    }

    for (auto& c : p.compressors)
        *c.thresholdParam = -40.0f;
    for (int i = 0; i < 4; ++i)
        processOneBlock();
    EXPECT_LT (p.compressors[0].gainComputer.gainReduction.load(), 0.0f);

    // A later attempt that succeeds installs 4x.
    p.oversamplerFactory = &SimpleCompressor::makeOversampler;
    request();
    EXPECT_EQ (factorOf (p.compressors[2]), 4);
}
