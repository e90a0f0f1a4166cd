#include "engine/BaseAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

struct LayoutCase
{
    const char* name;
    Set mainIn, mainOut, sideChain;
    bool accepted;
};

const LayoutCase layoutCases[] = {
    { "mono/mono", Set::mono(), Set::mono(), Set::stereo(), true },
    { "stereo/stereo", Set::stereo(), Set::stereo(), Set::stereo(), true },
    { "stereo/stereo, mono side chain", Set::stereo(), Set::stereo(), Set::mono(), true },
    { "stereo/stereo, side chain disabled", Set::stereo(), Set::stereo(), Set::disabled(), true },
    { "mono/mono, side chain disabled", Set::mono(), Set::mono(), Set::disabled(), true },
    { "mono in, stereo out", Set::mono(), Set::stereo(), Set::stereo(), false },
    { "stereo in, mono out", Set::stereo(), Set::mono(), Set::stereo(), false },
    { "LCR/LCR", Set::createLCR(), Set::createLCR(), Set::stereo(), false },
    { "quad/quad", Set::quadraphonic(), Set::quadraphonic(), Set::disabled(), false },
    { "disabled output", Set::disabled(), Set::disabled(), Set::stereo(), false },
};
} // namespace

TEST (Processor, BusLayoutsAcceptedAndRefused)
{
    BaseAudioProcessor processor;

    for (const auto& c : layoutCases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.mainIn);
        layout.inputBuses.add (c.sideChain);
        layout.outputBuses.add (c.mainOut);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.name;
    }
}

TEST (Processor, DeclaresTheThreeBuses)
{
    BaseAudioProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);

    auto* input = processor.getBus (true, 0);
    auto* sideChain = processor.getBus (true, 1);
    auto* output = processor.getBus (false, 0);
    EXPECT_EQ (input->getName(), "Input");
    EXPECT_EQ (output->getName(), "Output");
    EXPECT_EQ (sideChain->getName(), "Sidechain");
    EXPECT_TRUE (input->isEnabled());
    EXPECT_TRUE (output->isEnabled());
    EXPECT_FALSE (sideChain->isEnabled());
    EXPECT_EQ (sideChain->getDefaultLayout(), Set::stereo());
    EXPECT_EQ (input->getCurrentLayout(), Set::stereo());
}

TEST (Processor, EveryTypedPointerIsResolved)
{
    BaseAudioProcessor p;
    for (auto* ptr : std::initializer_list<void*> { p.lowMidCrossoverParam, p.midHighCrossoverParam, p.masterInParam, p.masterOutParam, p.autoMakeupMasterParam, p.oversamplingMasterParam, p.os4xMasterParam, p.os8xMasterParam, p.masterBypassParam })
        EXPECT_NE (ptr, nullptr);

    const char* suffixes[] = { " Low Band", " Mid Band", " High Band" };
    for (int b = 0; b < 3; ++b)
    {
        auto& c = p.compressors[(size_t) b];
        const juce::String s (suffixes[b]);
        EXPECT_EQ (c.thresholdParam->getParameterID(), "Threshold" + s);
        EXPECT_EQ (c.ratioParam->getParameterID(), "Ratio" + s);
        EXPECT_EQ (c.attackParam->getParameterID(), "Attack" + s);
        EXPECT_EQ (c.releaseParam->getParameterID(), "Release" + s);
        EXPECT_EQ (c.mixParam->getParameterID(), "Mix" + s);
        EXPECT_EQ (c.output2Param->getParameterID(), "Output2" + s);
        EXPECT_EQ (c.driveParam->getParameterID(), "Drive" + s);
        EXPECT_EQ (c.bypassParam->getParameterID(), "Bypass" + s);
        EXPECT_EQ (c.soloParam->getParameterID(), "Solo" + s);
        EXPECT_EQ (c.autoMakeupParam->getParameterID(), "Auto Makeup" + s);
        EXPECT_EQ (c.shouldOverdriveParam->getParameterID(), "Should Overdrive" + s);
        EXPECT_EQ (c.syncReleaseParam->getParameterID(), "Sync Release" + s);
        EXPECT_EQ (c.sidechainParam->getParameterID(), "Sidechain" + s);
        EXPECT_EQ (c.syncChoicesParam->getParameterID(), "Sync Choices" + s);
    }
}

TEST (Processor, FixedAnswers)
{
    BaseAudioProcessor p;
    EXPECT_EQ (p.getName(), "Wendrel");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getLatencySamples(), 0);

    for (int index : { 0, 5, -1 })
    {
        p.setCurrentProgram (index);
        p.changeProgramName (index, "anything");
        EXPECT_EQ (p.getProgramName (index), juce::String());
        EXPECT_EQ (p.getCurrentProgram(), 0);
    }
}

TEST (Processor, PrepareSetsRampsAndResetsSmoothers)
{
    BaseAudioProcessor p;
    p.prepareToPlay (48000.0, 512);

    *p.lowMidCrossoverParam = 900.0f;
    p.lowMidCrossoverSmoother.setTargetValue (900.0f);
    p.meterSmoothers[MeterSlot::lowBand].setCurrentAndTargetValue (-3.0f);

    // A second preparation at another rate puts everything back to its resting values.
    p.prepareToPlay (44100.0, 256);
    EXPECT_FLOAT_EQ (p.lowMidCrossoverSmoother.getCurrentValue(), 500.0f);
    EXPECT_FALSE (p.lowMidCrossoverSmoother.isSmoothing());
    EXPECT_FLOAT_EQ (p.midHighCrossoverSmoother.getCurrentValue(), 2000.0f);

    for (auto& s : p.meterSmoothers)
    {
        EXPECT_FLOAT_EQ (s.getCurrentValue(), -60.0f);
        EXPECT_FLOAT_EQ (s.getTargetValue(), -60.0f);
    }

    // Ramp lengths: 0.02 s for the crossovers, 0.2 s for bands, 0.3 s for input/output.
    auto stepsToReach = [] (juce::SmoothedValue<float> s, float target)
    {
        s.setTargetValue (target);
        int steps = 0;
        while (s.isSmoothing())
        {
            s.getNextValue();
            ++steps;
        }
        return steps;
    };
    EXPECT_EQ (stepsToReach (p.lowMidCrossoverSmoother, 1000.0f), 882);
    EXPECT_EQ (stepsToReach (p.meterSmoothers[MeterSlot::sideChainLow], -10.0f), 8820);
    EXPECT_EQ (stepsToReach (p.meterSmoothers[MeterSlot::highBand], -10.0f), 8820);
    EXPECT_EQ (stepsToReach (p.meterSmoothers[MeterSlot::inputLeft], -10.0f), 13230);
    EXPECT_EQ (stepsToReach (p.meterSmoothers[MeterSlot::outputRight], -10.0f), 13230);

    // Working buffers are sized for two channels even on a mono host layout.
    for (auto& b : p.bandBuffers)
    {
        EXPECT_EQ (b.getNumChannels(), 2);
        EXPECT_EQ (b.getNumSamples(), 256);
    }
}

TEST (Processor, TwoInstancesShareNoState)
{
    BaseAudioProcessor a, b;
    *a.masterBypassParam = true;
    EXPECT_FALSE (b.masterBypassParam->get());
    EXPECT_NE (&a.compressors[0], &b.compressors[0]);
}
