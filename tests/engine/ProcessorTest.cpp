/*
 * Checks the processor's fixed surface and its isolation between instances: which bus layouts it
 * accepts, how its buses and parameter IDs are declared, its constant answers, what a repeated
 * prepareToPlay resets, and that two instances never affect each other's output. The isolation
 * test plays one pink-noise programme through two settings, first each alone and then together,
 * interleaved on one thread and concurrently on two. Player drives a SetUpProcessor through its
 * programme in place, block by block, calling the setting's beforeBlock first; firstDifference
 * compares the results bit for bit.
 */
#include "ProcessorSettings.h"
#include "engine/BaseAudioProcessor.h"
#include "support/FloatBits.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>

namespace
{
using Set = juce::AudioChannelSet;

struct LayoutCase
{
    const char* name;
    Set mainIn, mainOut, sideChain;
    bool accepted;
};

// Accepted layouts put the same mono or stereo set on main input and output, with any side chain;
// a mismatch, more than two channels or a disabled output is refused.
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
        // Buses are added in the processor's order: main input, then side chain, then the single
        // output.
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
    // Starts disabled, though its default layout is stereo.
    EXPECT_FALSE (sideChain->isEnabled());
    EXPECT_EQ (sideChain->getDefaultLayout(), Set::stereo());
    EXPECT_EQ (input->getCurrentLayout(), Set::stereo());
}

TEST (Processor, EveryTypedPointerIsResolved)
{
    BaseAudioProcessor p;
    // Listed as void* so the differently typed parameter pointers fit one list; only nullness is
    // checked.
    for (auto* ptr : std::initializer_list<void*> { p.lowMidCrossoverParam, p.midHighCrossoverParam, p.masterInParam, p.masterOutParam, p.autoMakeupMasterParam, p.oversamplingMasterParam, p.os4xMasterParam, p.os8xMasterParam, p.masterBypassParam })
        EXPECT_NE (ptr, nullptr);

    // Band b's IDs are the base name followed by suffixes[b], so index 0 is the low band.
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

    // Out-of-range and negative indices included: there is one program, its name stays empty and
    // the current program stays 0.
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
    // Leaves the smoother mid-ramp towards 900, with the parameter also at 900, before preparing
    // again.
    p.lowMidCrossoverSmoother.setTargetValue (900.0f);
    p.meterSmoothers[MeterSlot::lowBand].setCurrentAndTargetValue (-3.0f);

    // A second preparation at another rate puts everything back to its resting values.
    p.prepareToPlay (44100.0, 256);
    // 500 rather than 900: preparing resets to a resting value, not to the parameter's current
    // value.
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
    // Steps follow the second rate: 0.02 s at 44100 Hz is 882 steps, 0.2 s is 8820 and 0.3 s is
    // 13230.
    EXPECT_EQ (stepsToReach (p.lowMidCrossoverSmoother, 1000.0f), 882);
    EXPECT_EQ (stepsToReach (p.meterSmoothers[MeterSlot::sideChainLow], -10.0f), 8820);
    EXPECT_EQ (stepsToReach (p.meterSmoothers[MeterSlot::highBand], -10.0f), 8820);
    EXPECT_EQ (stepsToReach (p.meterSmoothers[MeterSlot::inputLeft], -10.0f), 13230);
    EXPECT_EQ (stepsToReach (p.meterSmoothers[MeterSlot::outputRight], -10.0f), 13230);

    // Working buffers are sized for two channels even on a mono host layout.
    for (auto& b : p.bandBuffers)
    {
        EXPECT_EQ (b.getNumChannels(), 2);
        // 256 follows the second prepare's block size, not the first one's 512.
        EXPECT_EQ (b.getNumSamples(), 256);
    }
}

namespace
{
constexpr double sharingRate = 48000.0;
constexpr int sharingBlockSize = 512;

/** One instance playing a programme through a setting, a block at a time,
    keeping what came out. */
class Player
{
public:
    // output begins as a copy of the programme and is processed in place, so it ends up holding
    // what came out.
    Player (const testsupport::ProcessorSetting& s, const juce::AudioBuffer<float>& programmeToPlay)
        : setUp (s, sharingRate, sharingBlockSize)
        , output (programmeToPlay)
    {
    }

    bool finished() const { return start >= output.getNumSamples(); }

    void playBlock()
    {
        // The last block is shorter when the length is not a multiple of the block size; 96 * 512
        // samples gives 96 full blocks.
        const auto n = juce::jmin (sharingBlockSize, output.getNumSamples() - start);
        // Refers into output's channels from start onward without copying, so processBlock writes
        // straight into output.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, n);
        // beforeBlock sees the index before it is incremented, so the first block is 0.
        setUp.setting.beforeBlock (setUp.p, blockIndex++);
        setUp.p.processBlock (block, midi);
        start += n;
    }

    void playToTheEnd()
    {
        while (! finished())
            playBlock();
    }

    testsupport::SetUpProcessor setUp;
    juce::AudioBuffer<float> output;

private:
    juce::MidiBuffer midi;
    int start = 0, blockIndex = 0;
};

/** Where two outputs first differ by a single bit, or an empty text. */
std::string firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Compares bit patterns, so -0 against 0 counts as a difference where == would not; 9
    // significant digits print each float distinctly.
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (bitsOf (a.getSample (ch, i)) != bitsOf (b.getSample (ch, i)))
            {
                std::ostringstream where;
                where << std::setprecision (9) << "channel " << ch << ", sample " << i << ": "
                      << a.getSample (ch, i) << " vs " << b.getSample (ch, i);
                return where.str();
            }
    // Empty means every sample matched bit for bit.
    return {};
}
} // namespace

TEST (Processor, TwoInstancesShareNoState)
{
    {
        // A parameter set on one instance must not show up on another.
        BaseAudioProcessor a, b;
        *a.masterBypassParam = true;
        EXPECT_FALSE (b.masterBypassParam->get());
    }

    // Two instances with different settings, as two tracks of a session: each
    // must sound exactly as it does alone, whether the host runs them block
    // by block in turn or on two threads at once. Anything they shared (a
    // filter state, a scratch buffer, a detector) would leak one's audio into
    // the other's.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    const auto programme = makePinkNoise (2, 96 * sharingBlockSize, seed);
    const auto first = testsupport::settingNamed ("automatic times, oversampling 8x");
    const auto second = testsupport::settingNamed ("overdrive, Mix 0.5");

    Player firstAlone (first, programme), secondAlone (second, programme);
    firstAlone.playToTheEnd();
    secondAlone.playToTheEnd();
    // If the two settings sounded alike, a leak from one into the other could not be seen.
    ASSERT_NE (firstDifference (firstAlone.output, secondAlone.output), "") << "the two settings must sound different";

    {
        SCOPED_TRACE ("in turn, one thread");
        Player a (first, programme), b (second, programme);
        // Both play the same programme, so they finish on the same block.
        while (! a.finished())
        {
            a.playBlock();
            b.playBlock();
        }
        EXPECT_EQ (firstDifference (a.output, firstAlone.output), "");
        EXPECT_EQ (firstDifference (b.output, secondAlone.output), "");
    }

    {
        SCOPED_TRACE ("at once, two threads");
        Player a (first, programme), b (second, programme);
        // Both threads wait on go, so they start together and their processing overlaps.
        std::atomic<bool> go { false };
        auto play = [&go] (Player& player)
        {
            while (! go.load())
                std::this_thread::yield();
            player.playToTheEnd();
        };
        // std::ref makes each thread play the Player itself rather than a copy.
        std::thread threadA (play, std::ref (a)), threadB (play, std::ref (b));
        go = true;
        // Joined before comparing, so both outputs are complete.
        threadA.join();
        threadB.join();
        EXPECT_EQ (firstDifference (a.output, firstAlone.output), "");
        EXPECT_EQ (firstDifference (b.output, secondAlone.output), "");
    }
}
