#include "ProcessorSettings.h"
#include "engine/SampleGuard.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace testsupport;

// A NaN, an infinity or an absurdly large sample from the host is silenced on
// the way in, so it can reach no recursive state; whatever state goes
// non-finite all the same is reset within the block.

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 24;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float largest = std::numeric_limits<float>::max();

/** Whether the first `channels` channels (all by default) are finite from `start` on. */
bool allFinite (const juce::AudioBuffer<float>& b, int start = 0, int channels = -1)
{
    if (channels < 0)
        channels = b.getNumChannels();

    for (int ch = 0; ch < channels; ++ch)
        for (int i = start; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}

/** Main programme on the main channels, another on the side-chain channels. */
juce::AudioBuffer<float> programme (int numChannels, int numSamples, juce::int64 seed)
{
    auto signal = makePinkNoise (numChannels, numSamples, seed);
    signal.applyGain (0.5f); // about -12 dBFS peaks, well above the -30 dB thresholds
    return signal;
}

/** Every level queue drained; false when a block in one held a non-finite sample. */
bool queuesHoldOnlyFiniteBlocks (BaseAudioProcessor& p)
{
    bool finite = true;
    juce::AudioBuffer<float> pulled;
    for (auto& queue : p.levelQueues)
        if (queue.pull (pulled))
            finite = finite && allFinite (pulled);
    return finite;
}

/** Runs the signal (all channels of all buses) through the processor block by
    block, in place. Returns false when some level queue carried a non-finite
    block. */
bool render (SetUpProcessor& s, juce::AudioBuffer<float>& signal, int length = blockSize)
{
    juce::MidiBuffer midi;
    bool queuesFinite = true;

    for (int start = 0, block = 0; start < signal.getNumSamples(); start += length, ++block)
    {
        s.setting.beforeBlock (s.p, block);
        const auto n = juce::jmin (length, signal.getNumSamples() - start);
        juce::AudioBuffer<float> view (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, n);
        s.p.processBlock (view, midi);
        queuesFinite = queuesHoldOnlyFiniteBlocks (s.p) && queuesFinite;
    }

    return queuesFinite;
}

struct Placement
{
    const char* name;
    std::vector<int> channels; // into the whole buffer: 0, 1 main; 2, 3 side chain
    bool needsSideChain;
};

const Placement placements[] = {
    { "left channel", { 0 }, false },
    { "both channels", { 0, 1 }, false },
    { "side-chain left", { 2 }, true },
    { "side-chain both", { 2, 3 }, true },
};

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channels)
{
    for (int ch = 0; ch < channels; ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (NonFiniteInput, BadSamplesAreSilencedAtEverySetting)
{
    // The processor that gets the bad samples must put out, block for block
    // and bit for bit, what one fed zeros in their place puts out: the bad
    // samples are silenced, and nothing of them is left in any state.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    const float badValues[] = { notANumber, inf, -inf, largest, -largest, 2.0e30f };

    for (const auto& setting : everySetting())
    {
        SCOPED_TRACE (setting.name);

        for (const auto& placement : placements)
        {
            if (placement.needsSideChain && ! setting.sideChainBus)
                continue;
            if (setting.mono && placement.channels.size() > 1)
                continue;

            SCOPED_TRACE (placement.name);

            for (const auto value : badValues)
            {
                SCOPED_TRACE ("value " + std::to_string (value));

                SetUpProcessor bad (setting, rate, blockSize), clean (setting, rate, blockSize);
                const auto channels = bad.numChannels();
                auto input = programme (channels, numBlocks * blockSize, rng.nextInt());

                // In block 3: a single sample, and a run of four that ends the block.
                std::vector<int> positions { 3 * blockSize + rng.nextInt (blockSize - 4) };
                for (int i = 4 * blockSize - 4; i < 4 * blockSize; ++i)
                    positions.push_back (i);

                auto withBad = input, withZeros = input;
                for (auto ch : placement.channels)
                {
                    for (auto i : positions)
                    {
                        withBad.setSample (ch, i, value);
                        withZeros.setSample (ch, i, 0.0f);
                    }
                }

                const bool badQueuesFinite = render (bad, withBad);
                render (clean, withZeros);

                const auto mainChannels = setting.mono ? 1 : 2;
                EXPECT_TRUE (allFinite (withBad, 0, mainChannels));
                EXPECT_TRUE (bitIdentical (withBad, withZeros, mainChannels));
                EXPECT_TRUE (badQueuesFinite);

                for (size_t b = 0; b < 3; ++b)
                {
                    EXPECT_EQ (bad.p.compressors[b].gainComputer.getState(), clean.p.compressors[b].gainComputer.getState()) << b;
                    EXPECT_EQ (bad.p.compressors[b].autoTimeAnalyser.autoRelease, clean.p.compressors[b].autoTimeAnalyser.autoRelease) << b;
                }
            }
        }
    }
}

TEST (NonFiniteInput, LargeFiniteSamplesPassAndOverflowNothing)
{
    // Up to the guard's limit samples are audio like any other: they pass,
    // with the loudest gains every control allows, and nothing overflows.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    for (auto setting : everySetting())
    {
        SCOPED_TRACE (setting.name);
        const auto apply = setting.apply;
        setting.apply = [apply] (BaseAudioProcessor& p)
        {
            apply (p);
            *p.masterInParam = 12.0f;
            *p.masterOutParam = 12.0f;
            for (auto& c : p.compressors)
                *c.output2Param = 24.0f;
        };

        for (const auto value : { SampleGuard::largestUsableSample, -SampleGuard::largestUsableSample, 1.0e20f })
        {
            SetUpProcessor s (setting, rate, blockSize), silenced (setting, rate, blockSize);
            auto signal = programme (s.numChannels(), numBlocks * blockSize, rng.nextInt());
            auto withZeros = signal;
            for (int ch = 0; ch < s.numChannels(); ++ch)
            {
                for (int i = 3 * blockSize; i < 3 * blockSize + 64; ++i)
                {
                    signal.setSample (ch, i, i % 2 == 0 ? value : -value);
                    withZeros.setSample (ch, i, 0.0f);
                }
            }

            EXPECT_TRUE (render (s, signal)) << value;
            EXPECT_TRUE (allFinite (signal)) << value;

            // Passed, not silenced.
            render (silenced, withZeros);
            EXPECT_FALSE (bitIdentical (signal, withZeros, setting.mono ? 1 : 2)) << value;

            for (auto& c : s.p.compressors)
            {
                EXPECT_TRUE (std::isfinite (c.gainComputer.getState()));
                EXPECT_TRUE (std::isfinite (c.gainComputer.gainReduction.load()));
                EXPECT_TRUE (std::isfinite (c.autoTimeAnalyser.autoAttack));
                EXPECT_TRUE (std::isfinite (c.autoTimeAnalyser.autoRelease));
            }
        }
    }
}

namespace
{
/** Something that puts a non-finite value into one piece of recursive state
    behind the signal path's back, as a fault of ours would. */
struct Poison
{
    const char* name;
    ProcessorSetting setting;
    std::function<void (BaseAudioProcessor&)> apply;
};

/** Two channels of 64 samples, every seventh one bad. */
juce::AudioBuffer<float> blockWith (float badValue)
{
    juce::AudioBuffer<float> bad (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            bad.setSample (ch, i, i % 7 == 3 ? badValue : 0.1f);
    return bad;
}

std::vector<Poison> poisons()
{
    using P = BaseAudioProcessor;
    const auto compressing = settingNamed ("compressing");
    const auto oversampled4x = settingNamed ("oversampling 4x");
    const auto sideChain = settingNamed ("side chain, every band");
    const auto automatic = settingNamed ("automatic times, auto make-up");

    return {
        { "crossover shared section +inf", compressing, [] (P& p)
          {
              p.bandFilters.LP1.s1[0] = inf;
              p.bandFilters.HP1.s1[0] = inf;
          } },
        { "crossover all-pass NaN", compressing, [] (P& p)
          { p.bandFilters.AP2.s2[1] = notANumber; } },
        { "crossover high section -inf", compressing, [] (P& p)
          { p.bandFilters.HP2.s4[0] = -inf; } },
        { "side-chain filter +inf", sideChain, [] (P& p)
          { p.sideChainFilters.LP2.s3[1] = inf; } },
        { "gain computer state NaN", compressing, [] (P& p)
          {
              const auto bad = blockWith (notANumber);
              float gains[64];
              p.compressors[1].gainComputer.computeGains (bad.getReadPointer (0), gains, 64);
          } },
        { "analyser followers NaN", automatic, [] (P& p)
          {
              const auto bad = blockWith (notANumber);
              p.compressors[0].autoTimeAnalyser.analyse (bad.getReadPointer (0), 64);
          } },
        { "automatic times NaN and inf", automatic, [] (P& p)
          {
              p.compressors[2].autoTimeAnalyser.autoAttack = notANumber;
              p.compressors[2].autoTimeAnalyser.autoRelease = inf;
          } },
        { "detector past the block's end NaN", automatic, [] (P& p)
          { p.compressors[1].detectorBuffer.setSample (0, blockSize - 3, notANumber); } },
        { "dry delay NaN", oversampled4x, [] (P& p)
          {
              auto bad = blockWith (notANumber);
              auto& mixer = *p.compressors[0].dryWetMixer;
              mixer.pushDrySamples (juce::dsp::AudioBlock<float> (bad));
              juce::AudioBuffer<float> wet (2, 64);
              wet.clear();
              mixer.mixWetSamples (juce::dsp::AudioBlock<float> (wet));
          } },
        { "oversampler +inf", oversampled4x, [] (P& p)
          {
              // The framework's filters round a NaN state to zero on Intel
              // (and an infinity turns NaN in them), but not on every machine.
              auto bad = blockWith (inf);
              juce::dsp::AudioBlock<float> block (bad);
              auto& oversampler = *p.compressors[2].oversampler;
              oversampler.processSamplesUp (block);
              oversampler.processSamplesDown (block);
          } },
    };
}

bool stateIsFinite (BaseAudioProcessor& p)
{
    for (auto* group : { &p.bandFilters, &p.sideChainFilters })
        for (auto* f : { &group->LP1, &group->AP2, &group->HP1, &group->LP2, &group->HP2 })
            for (auto* s : { &f->s1, &f->s2, &f->s3, &f->s4 })
                for (auto v : *s)
                    if (! std::isfinite (v))
                        return false;

    for (auto& c : p.compressors)
    {
        const auto& a = c.autoTimeAnalyser;
        const auto& g = c.gainComputer;
        for (double v : { a.getPeak(), a.getMeanSquare(), a.autoAttack, a.autoRelease, (double) g.getState(), (double) g.getAttackTime(), (double) g.getReleaseTime() })
            if (! std::isfinite (v))
                return false;

        if (! SampleGuard::allFinite (c.detectorBuffer.getReadPointer (0), c.detectorBuffer.getNumSamples()))
            return false;
    }

    return true;
}

double rmsDb (const juce::AudioBuffer<float>& b, int start, int channels)
{
    double sum = 0.0;
    for (int ch = 0; ch < channels; ++ch)
        for (int i = start; i < b.getNumSamples(); ++i)
            sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
    return 10.0 * std::log10 (sum / (channels * (b.getNumSamples() - start)));
}
} // namespace

TEST (NonFiniteInput, StateThatGoesBadIsResetWithinOneBlock)
{
    // Blocks of half the prepared size, so the detector's values past a
    // block's end matter too. Not one output sample is non-finite, not even
    // in the block in which a state goes bad; that block's bad samples are
    // silenced, every state is finite again before the next block, and a
    // little later the sound is what it would have been.
    constexpr int length = blockSize / 2;
    constexpr int poisonedBlock = 6;
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    for (const auto& poison : poisons())
    {
        SCOPED_TRACE (poison.name);
        auto setting = poison.setting;
        const auto previous = setting.beforeBlock;
        const auto apply = poison.apply;
        bool finiteAfterThePoisonedBlock = false;
        setting.beforeBlock = [previous, apply, &finiteAfterThePoisonedBlock] (BaseAudioProcessor& p, int block)
        {
            if (block == poisonedBlock + 1)
                finiteAfterThePoisonedBlock = stateIsFinite (p);
            previous (p, block);
            if (block == poisonedBlock)
                apply (p);
        };

        SetUpProcessor poisoned (setting, rate, blockSize), reference (poison.setting, rate, blockSize);
        const auto input = programme (poisoned.numChannels(), 3 * 48000, seed);
        auto out = input, expected = input;
        render (poisoned, out, length);
        render (reference, expected, length);

        const auto mainChannels = setting.mono ? 1 : 2;
        EXPECT_TRUE (allFinite (out, 0, mainChannels));
        EXPECT_TRUE (finiteAfterThePoisonedBlock);
        EXPECT_TRUE (stateIsFinite (poisoned.p));
        EXPECT_NEAR (rmsDb (out, 2 * 48000, 2), rmsDb (expected, 2 * 48000, 2), 0.5);
    }
}
