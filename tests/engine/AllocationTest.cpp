/*
 * Checks that the allocation counter sees real allocations and then that the processor's
 * processBlock makes none in steady state. The first test has the counter catch operator new, a
 * buffer growing, and a malloc/free pair, and checks that an empty scope counts zero. The second
 * runs each channel and oversampling configuration for 200 blocks, changing parameters and block
 * lengths between blocks, and asserts zero allocations and frees inside every processBlock. Both
 * skip when the hooks are compiled out.
 */
#include "AllocationCounter.h"
#include "EngineTestSupport.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testsupport;

TEST (Allocation, TheCounterCatchesADeliberateAllocation)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation hooks are off in this build";

    // The guard must prove it would see what the real test looks for: operator
    // new, a buffer growing, and a plain malloc.
    {
        AllocationCounter::Scope scope;
        auto v = std::make_unique<std::vector<int>> (100);
        // make_unique allocates the vector object and the vector allocates its 100 ints, hence at
        // least two.
        EXPECT_GE (scope.allocations(), 2u);
    }
    {
        // The buffer is built before the scope opens, so only the growth is counted.
        juce::AudioBuffer<float> buffer (2, 16);
        AllocationCounter::Scope scope;
        buffer.setSize (2, 4096);
        const auto allocations = scope.allocations(), frees = scope.frees();
        // Growing from 16 to 4096 samples per channel is expected to take exactly one new block of
        // storage and free the old one.
        EXPECT_EQ (allocations, 1u);
        EXPECT_EQ (frees, 1u);
    }
    {
        AllocationCounter::Scope scope;
        void* volatile p = std::malloc (10); // volatile: the pair must not be optimised away
        std::free (p);
        const auto allocations = scope.allocations(), frees = scope.frees();
        EXPECT_EQ (allocations, 1u);
        EXPECT_EQ (frees, 1u);
    }
    {
        AllocationCounter::Scope scope;
        // An empty scope reads zero, which shows the counts restart at each construction.
        EXPECT_EQ (scope.allocations(), 0u);
    }
}

namespace
{
struct Configuration
{
    const char* name;
    juce::AudioChannelSet main, sideChain;
    // Stages map to the factors in the names: 1 is 2x, 2 is 4x, 3 is 8x.
    int oversamplingStages; // 0: off
};
} // namespace

TEST (Allocation, SteadyStateProcessingNeverAllocates)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation hooks are off in this build";

    using Set = juce::AudioChannelSet;
    const Configuration configurations[] = {
        { "stereo", Set::stereo(), Set::disabled(), 0 },
        { "mono", Set::mono(), Set::disabled(), 0 },
        { "stereo, side chain", Set::stereo(), Set::stereo(), 0 },
        { "mono, mono side chain", Set::mono(), Set::mono(), 0 },
        { "stereo, 2x", Set::stereo(), Set::stereo(), 1 },
        { "stereo, 4x", Set::stereo(), Set::stereo(), 2 },
        { "mono, 8x", Set::mono(), Set::stereo(), 3 },
        { "stereo, 8x", Set::stereo(), Set::stereo(), 3 },
    };

    const auto seed = testSeed();
    SCOPED_TRACE (seed);
    juce::Random rng (seed);
    constexpr int maxBlock = 512;

    for (const auto& config : configurations)
    {
        SCOPED_TRACE (config.name);
        BaseAudioProcessor p;
        setLayout (p, config.main, config.sideChain);
        prepare (p, 48000.0, maxBlock);

        if (config.oversamplingStages > 0)
            installOversamplers (p, config.oversamplingStages, maxBlock);

        // A low threshold with overdrive and drive on keeps the gain and drive code busy rather
        // than idle.
        for (auto& c : p.compressors)
        {
            *c.thresholdParam = -30.0f;
            *c.shouldOverdriveParam = true;
            *c.driveParam = 6.0f;
        }

        juce::AudioBuffer<float> buffer (p.getTotalNumInputChannels(), maxBlock);
        juce::MidiBuffer midi;
        auto fill = [&] (int n)
        {
            // Arguments are keepExistingContent false, clearExtraSpace false, avoidReallocating
            // true, so shrinking to n reuses the storage and the test's own filling never
            // allocates.
            buffer.setSize (buffer.getNumChannels(), n, false, false, true);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, rng.nextFloat() - 0.5f);
        };

        // The first block may settle whatever the host's first call needs.
        fill (maxBlock);
        // This first block runs outside any scope, so nothing it sets up is counted.
        p.processBlock (buffer, midi);

        for (int block = 0; block < 200; ++block)
        {
            // Parameter changes come from outside the audio callback, as a host's would.
            if (block % 20 == 0)
            {
                // The settings alternate every 20 blocks: blocks 0 to 19 use on, 20 to 39 use off,
                // and so on. Master bypass is set only at blocks 0, 60, 120 and 180.
                const bool on = (block / 20) % 2 == 0;
                *p.compressors[0].sidechainParam = on;
                *p.compressors[2].sidechainParam = ! on;
                *p.compressors[1].bypassParam = on;
                *p.masterBypassParam = block % 60 == 0;
                *p.autoMakeupMasterParam = on;
                *p.lowMidCrossoverParam = on ? 300.0f : 900.0f;
                *p.compressors[2].mixParam = on ? 0.4f : 1.0f;
                if (config.oversamplingStages > 0)
                    *p.oversamplingMasterParam = block % 40 == 0;
            }

            // A multiple of 20 gives an empty block and any other multiple of 10 gives a full one;
            // for example block 20 has 0 samples, block 30 has 512, and the rest have 1 to 512.
            const auto n = block % 10 == 0 ? (block % 20 == 0 ? 0 : maxBlock) : 1 + rng.nextInt (maxBlock);
            fill (n);

            // An open editor reads the level queues between blocks, so that the
            // audio thread's next push is taken (copy and peaks) instead of dropped.
            if (block % 2 == 0)
                for (auto& queue : p.levelQueues)
                    queue.read ([] (const juce::AudioBuffer<float>&, const BlockPeaks&) {});

            // The scope opens after filling and queue reads, so only processBlock is measured.
            AllocationCounter::Scope scope;
            p.processBlock (buffer, midi);
            const auto allocations = scope.allocations(), frees = scope.frees();
            // ASSERT stops at the first allocating block, and the message names its index and
            // length.
            ASSERT_EQ (allocations, 0u) << "block " << block << ", length " << n;
            ASSERT_EQ (frees, 0u) << "block " << block << ", length " << n;
        }
    }
}
