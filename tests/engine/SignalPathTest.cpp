/*
 * Drives the whole multiband processor through processBlock and checks what comes out: output
 * spectra and tone amplitudes, per-band gains, crossover cutoffs, level-queue contents and gain
 * reduction. The helpers build summed sines and seeded noise and feed a signal through in
 * block-sized views, so the processed samples land back in the same buffer. Every test builds its
 * own BaseAudioProcessor, calls setLayout and setPlayHead (where used) before prepare, and writes
 * parameters after it. Tests that draw from testSeed record the seed with SCOPED_TRACE so that a
 * failing random input can be replayed.
 */
#include "EngineTestSupport.h"
#include "support/TestSeed.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace
{
// The tones helper divides by this constant rather than by the processor's rate, so a tone lands
// at its stated frequency only when the processor is prepared at the same rate; the 32 kHz test
// uses noise, which does not depend on it.
constexpr double rate = 48000.0;

/** Processes a whole signal through the processor block by block. */
void render (BaseAudioProcessor& p, juce::AudioBuffer<float>& signal, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        // The last block is cut short: 48000 samples in blocks of 512 give 93 full blocks (47616
        // samples) and a final one of 384.
        const auto n = juce::jmin (blockSize, signal.getNumSamples() - start);
        // The view points into the signal's own channel memory from start on, so processing in
        // place writes the output over the input.
        juce::AudioBuffer<float> view (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, n);
        p.processBlock (view, midi);
    }
}

// Each call starts every sine at phase zero, so building a fresh block before each processBlock,
// as the side-chain tests do, restarts the tones at each block; with several frequencies the sum
// can reach their count times the amplitude.
juce::AudioBuffer<float> tones (std::initializer_list<double> frequencies, float amplitude, int numSamples, int numChannels = 2)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    // Needed because addSample accumulates onto whatever the new buffer holds.
    b.clear();
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            for (auto f : frequencies)
                b.addSample (ch, i, amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * f * i / rate));
    return b;
}

// Channels are drawn one after the other from one generator, so channel 1 continues the sequence
// where channel 0 ends; a given seed, amplitude and size give the same buffer each time, with
// samples in [-amplitude, amplitude).
juce::AudioBuffer<float> noise (juce::int64 seed, float amplitude, int numSamples, int numChannels = 2)
{
    juce::Random rng (seed);
    juce::AudioBuffer<float> b (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (ch, i, amplitude * (rng.nextFloat() * 2.0f - 1.0f));
    return b;
}
} // namespace

TEST (SignalPath, BypassedPathKeepsTheMagnitudeSpectrumOfNoise)
{
    // The three bands sum to an all-pass response, so with every band bypassed
    // (or the master bypass on) only the phase changes. Silence covers the 20 ms
    // fade-in; then a noise burst and its decaying tail fit one FFT frame.
    const auto seed = testSeed();
    SCOPED_TRACE (seed);

    // Variant 0 turns on the master bypass and variant 1 bypasses each band, each on a fresh
    // processor so that one setting cannot carry into the other.
    for (int variant = 0; variant < 2; ++variant)
    {
        BaseAudioProcessor p;
        prepare (p, rate, 512);
        if (variant == 0)
            *p.masterBypassParam = true;
        else
            for (auto& c : p.compressors)
                *c.bypassParam = true;

        // Order 14 gives a 16384-sample frame; 2048 samples of silence (about 43 ms at 48 kHz)
        // precede the 8192-sample burst, leaving 8192 samples of the frame for its tail. The
        // signal is 18432 samples, exactly 36 blocks of 512.
        constexpr int order = 14, fftSize = 1 << order, lead = 2048, burst = 8192;
        juce::AudioBuffer<float> signal (2, lead + fftSize);
        signal.clear();
        auto n = noise (seed, 0.5f, burst);
        for (int ch = 0; ch < 2; ++ch)
            signal.copyFrom (ch, lead, n, ch, 0, burst);

        render (p, signal, 512);

        juce::dsp::FFT fft (order);
        std::vector<float> in (2 * fftSize, 0.0f), out (2 * fftSize, 0.0f);
        // Only channel 1 is compared. Both arrays hold twice the FFT size because JUCE's
        // frequency-only transform works in place on that many floats; the dry burst is
        // zero-padded to the frame, and the output frame starts where the burst began.
        std::copy (n.getReadPointer (1), n.getReadPointer (1) + burst, in.begin());
        std::copy (signal.getReadPointer (1) + lead, signal.getReadPointer (1) + lead + fftSize, out.begin());
        fft.performFrequencyOnlyForwardTransform (in.data());
        fft.performFrequencyOnlyForwardTransform (out.data());

        float worst = 0.0f;
        // Bins 1 to fftSize/2 - 1 skip DC and Nyquist, and bins whose input magnitude is 1 or less
        // are skipped so that near-empty bins, where a tiny change is a large ratio, do not
        // dominate; 0.1 dB is about 1.2 % in amplitude.
        for (int k = 1; k < fftSize / 2; ++k)
            if (in[(size_t) k] > 1.0f)
                worst = juce::jmax (worst, std::abs (20.0f * std::log10 (out[(size_t) k] / in[(size_t) k])));
        EXPECT_LT (worst, 0.1f) << (variant == 0 ? "master bypass" : "every band bypassed");
    }
}

TEST (SignalPath, SoloAndBypassDecideWhatIsHeard)
{
    // One tone per band, each far from the crossovers (200 Hz and 5 kHz) so that
    // the other bands' skirts hold less than 0.5 % of it.
    struct Case
    {
        const char* name;
        bool solo[3], bypass[3], masterBypass;
        float expectLow, expectMid, expectHigh; // amplitude relative to the input tone
    };
    const Case cases[] = {
        { "nothing set", { 0, 0, 0 }, { 0, 0, 0 }, false, 1, 1, 1 },
        { "solo mid", { 0, 1, 0 }, { 0, 0, 0 }, false, 0, 1, 0 },
        { "solo low and high", { 1, 0, 1 }, { 0, 0, 0 }, false, 1, 0, 1 },
        { "master bypass overrides solo", { 0, 1, 0 }, { 0, 0, 0 }, true, 1, 1, 1 },
        { "soloed bypassed band still heard", { 0, 1, 0 }, { 0, 1, 0 }, false, 0, 1, 0 },
        { "bypassed band is not muted", { 0, 0, 0 }, { 1, 0, 0 }, false, 1, 1, 1 },
    };

    for (const auto& c : cases)
    {
        BaseAudioProcessor p;
        prepare (p, rate, 512);
        for (int b = 0; b < 3; ++b)
        {
            *p.compressors[(size_t) b].soloParam = c.solo[b];
            *p.compressors[(size_t) b].bypassParam = c.bypass[b];
        }
        *p.masterBypassParam = c.masterBypass;
        *p.lowMidCrossoverParam = 200.0f;
        *p.midHighCrossoverParam = 5000.0f;

        // One second at 48 kHz with each tone at 0.05, so the tolerance of 0.0025 below is 5 % of
        // a tone and an expected 0 means the tone is gone to within that.
        auto signal = tones ({ 40.0, 1000.0, 20000.0 }, 0.05f, 48000);
        render (p, signal, 512);

        // Only the second half of channel 0 is measured, after the fade-in and the crossovers'
        // glide to 200 Hz and 5 kHz are over.
        const auto* tail = signal.getReadPointer (0) + 24000;
        const float expected[] = { c.expectLow, c.expectMid, c.expectHigh };
        const double freqs[] = { 40.0, 1000.0, 20000.0 };
        for (int b = 0; b < 3; ++b)
            EXPECT_NEAR (toneAmplitude (tail, 24000, freqs[b], rate), 0.05 * expected[b], 0.0025) << c.name << ", tone " << freqs[b];
    }
}

TEST (SignalPath, BypassedBandPassesUncompressed)
{
    for (bool bypass : { false, true })
    {
        BaseAudioProcessor p;
        prepare (p, rate, 512);
        auto& mid = p.compressors[1];
        *mid.thresholdParam = -60.0f;
        setChoice (mid.ratioParam, "6");
        *mid.soloParam = true;
        *mid.bypassParam = bypass;

        auto signal = tones ({ 1000.0 }, 0.5f, 48000);
        render (p, signal, 512);
        const auto amplitude = toneAmplitude (signal.getReadPointer (0) + 24000, 24000, 1000.0, rate);
        // Bypassed, the 0.5 tone must come out within 0.01 of 0.5 × 0.886; compressed, far above
        // the -60 dB threshold at ratio 6, it must fall below 0.1.
        if (bypass)
            EXPECT_NEAR (amplitude, 0.5 * 0.886, 0.01);
        else
            EXPECT_LT (amplitude, 0.1);
    }
}

TEST (SignalPath, BandGainFollowsOutput2AutoMakeupAndBypass)
{
    BaseAudioProcessor p;
    prepare (p, rate, 512);
    auto& low = p.compressors[0];
    *low.output2Param = 6.0f;
    *low.thresholdParam = -30.0f;
    setChoice (low.ratioParam, "4");

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // Each run processes one cleared block, so the band gains read afterwards come from the
    // parameters, not from any signal level.
    auto run = [&]
    {
        block.clear();
        p.processBlock (block, midi);
    };

    run();
    // 6 dB of Output 2 on the low band gives 10^(6/20) ≈ 1.9953; the mid band, left alone, stays
    // at unity.
    EXPECT_NEAR (p.bandGains[0].getGainLinear(), 1.9953f, 1e-4f);
    EXPECT_NEAR (p.bandGains[1].getGainLinear(), 1.0f, 1e-6f);

    *low.autoMakeupParam = true;
    run();
    // The gain is the auto-makeup level alone: Output 2's 6 dB, still set, is not added. At -30 dB
    // and ratio 4 that level exceeds 1.5, about 3.5 dB.
    EXPECT_NEAR (p.bandGains[0].getGainLinear(), juce::Decibels::decibelsToGain (low.computeAutoMakeup()), 1e-6f);
    EXPECT_GT (p.bandGains[0].getGainLinear(), 1.5f);

    *low.autoMakeupParam = false;
    *p.autoMakeupMasterParam = true;
    run();
    // The master switch gives the band the same level though the band's own switch is off.
    EXPECT_NEAR (p.bandGains[0].getGainLinear(), juce::Decibels::decibelsToGain (low.computeAutoMakeup()), 1e-6f);

    *low.bypassParam = true;
    run();
    // Bypass sets the gain to exactly unity even with the master auto makeup still on, and the
    // block leaves isBypassed set.
    EXPECT_EQ (p.bandGains[0].getGainLinear(), 1.0f);
    EXPECT_TRUE (low.isBypassed.load());
}

TEST (SignalPath, CrossoverGlidesToItsTargetInTheFourthBlock)
{
    BaseAudioProcessor p;
    prepare (p, rate, 256);
    *p.lowMidCrossoverParam = 1000.0f;

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    // The crossover starts at 500 Hz and glides to 1000 Hz over 960 samples, read after each
    // block: 256 samples give about 633.3 Hz, 512 about 766.7 Hz, 768 give 900 Hz, and at 1024 the
    // glide is over, so the fourth and fifth blocks read 1000 Hz.
    const float expected[] = { 500.0f + 500.0f * 256.0f / 960.0f, 500.0f + 500.0f * 512.0f / 960.0f, 500.0f + 500.0f * 768.0f / 960.0f, 1000.0f, 1000.0f };

    for (auto e : expected)
    {
        block.clear();
        p.processBlock (block, midi);
        // The main band splitter and the side-chain splitter must follow the same glide, while
        // AP2, not driven by this parameter, stays at 2000 Hz.
        for (auto* f : { &p.bandFilters.LP1, &p.bandFilters.HP1, &p.sideChainFilters.LP1, &p.sideChainFilters.HP1 })
            EXPECT_NEAR (f->getCutoffFrequency(), e, 0.01f);
        EXPECT_FLOAT_EQ (p.bandFilters.AP2.getCutoffFrequency(), 2000.0f);
    }
}

TEST (SignalPath, CrossoversAboveNyquistStayFinite)
{
    // At 32 kHz the crossover range reaches 20 kHz, beyond half the sample rate.
    BaseAudioProcessor p;
    prepare (p, 32000.0, 512);
    *p.lowMidCrossoverParam = 20000.0f;
    *p.midHighCrossoverParam = 20000.0f;

    auto signal = noise (7, 0.9f, 32000);
    render (p, signal, 512);

    // The cutoff is clamped to maximumCutoffFraction of the sample rate, which must therefore lie
    // below one half.
    EXPECT_LT (p.bandFilters.HP2.getCutoffFrequency(), 16000.0f);
    EXPECT_FLOAT_EQ (p.bandFilters.HP2.getCutoffFrequency(), (float) (BaseAudioProcessor::maximumCutoffFraction * 32000.0));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (signal.getSample (ch, i))) << ch << ", " << i;
    // Over the second half the 0.9 noise must stay under 4, a loose bound that catches a filter
    // running away rather than checking the level.
    EXPECT_LT (signal.getMagnitude (16000, 16000), 4.0f);
}

TEST (SignalPath, SyncReleaseReadsTheProcessorsPlayHead)
{
    BaseAudioProcessor p;
    TempoPlayHead head;
    head.bpm = 120.0;
    p.setPlayHead (&head);
    prepare (p, rate, 512);
    auto& c = p.compressors[2];
    *c.syncReleaseParam = true;
    setChoice (c.syncChoicesParam, "16");

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    block.clear();
    p.processBlock (block, midi);
    // At 120 bpm the choice 16 gives 0.5 s and the choice 0.5 gives 0.015625 s, each the choice
    // divided by 32.
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.5f);

    head.bpm.reset();
    setChoice (c.syncChoicesParam, "0.5");
    // Without a tempo the new choice is not applied and 0.5 s remains; once the tempo returns the
    // pending choice takes effect.
    p.processBlock (block, midi);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.5f);

    head.bpm = 120.0;
    p.processBlock (block, midi);
    EXPECT_FLOAT_EQ (c.gainComputer.getReleaseTime(), 0.015625f);
}

TEST (SignalPath, SideChainReachesOnlyTheBandsThatListen)
{
    BaseAudioProcessor p;
    setLayout (p, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    prepare (p, rate, 512);
    *p.compressors[0].sidechainParam = true;
    *p.compressors[2].sidechainParam = true;
    for (auto& c : p.compressors)
        *c.thresholdParam = -40.0f;

    // Main input silent, side chain loud in every band.
    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;
    // Channels 0 and 1 are the main input and stay silent; channels 2 and 3 are the side-chain
    // bus. Refilled before every block because processing replaces the buffer's contents.
    auto fill = [&]
    {
        buffer.clear();
        auto sc = tones ({ 100.0, 1000.0, 8000.0 }, 0.3f, 512);
        buffer.copyFrom (2, 0, sc, 0, 0, 512);
        buffer.copyFrom (3, 0, sc, 1, 0, 512);
    };

    fill();
    p.processBlock (buffer, midi);

    // Each side-chain band meter gets a block, the mid band's too although that band does not
    // listen.
    EXPECT_EQ (p.levelQueues[LevelQueueSlot::sideChainLow].getNumReady(), 1);
    EXPECT_EQ (p.levelQueues[LevelQueueSlot::sideChainMid].getNumReady(), 1);
    EXPECT_EQ (p.levelQueues[LevelQueueSlot::sideChainHigh].getNumReady(), 1);
    EXPECT_GT (peak (p.compressors[0].sideChainBuffer), 0.1f);
    // Only bands with the side-chain switch on receive the split side chain; the mid band's buffer
    // stays all zero.
    EXPECT_EQ (peak (p.compressors[1].sideChainBuffer), 0.0f);
    EXPECT_GT (peak (p.compressors[2].sideChainBuffer), 0.1f);

    // Twenty more blocks let the listening bands build more than 3 dB of reduction; the mid band
    // detects its own silent input and reduces nothing.
    for (int i = 0; i < 20; ++i)
    {
        fill();
        p.processBlock (buffer, midi);
    }
    EXPECT_LT (p.compressors[0].gainComputer.gainReduction.load(), -3.0f);
    EXPECT_EQ (p.compressors[1].gainComputer.gainReduction.load(), 0.0f);
    EXPECT_LT (p.compressors[2].gainComputer.gainReduction.load(), -3.0f);

    // The side chain is split before "Master In" touches the main signal.
    *p.masterInParam = -12.0f;
    fill();
    p.processBlock (buffer, midi);
    EXPECT_NEAR (peak (p.sideChainBandBuffers[0]), peak (p.compressors[0].sideChainBuffer), 1e-6f);
}

TEST (SignalPath, SideChainOnWithoutSideChainInputDetectsTheBandItself)
{
    for (bool busEnabled : { false, true })
    {
        BaseAudioProcessor p;
        setLayout (p, juce::AudioChannelSet::stereo(), busEnabled ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
        prepare (p, rate, 512);
        auto& low = p.compressors[0];
        *low.sidechainParam = true;
        *low.thresholdParam = -40.0f;

        // Sized from the layout: 2 channels without the bus, 4 with it, so the side-chain channels
        // exist only with the bus and stay silent after clear.
        juce::AudioBuffer<float> buffer (p.getTotalNumInputChannels(), 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < 20; ++i)
        {
            buffer.clear();
            auto main = tones ({ 100.0 }, 0.5f, 512);
            buffer.copyFrom (0, 0, main, 0, 0, 512);
            buffer.copyFrom (1, 0, main, 1, 0, 512);
            p.processBlock (buffer, midi);
        }

        // Bus present but silent: the silent side chain drives the band, no reduction.
        // Bus absent: the band's own loud signal drives it.
        if (busEnabled)
            EXPECT_EQ (low.gainComputer.gainReduction.load(), 0.0f);
        else
            EXPECT_LT (low.gainComputer.gainReduction.load(), -3.0f);
        EXPECT_EQ (p.levelQueues[LevelQueueSlot::sideChainLow].getNumReady(), busEnabled ? 1 : 0);
    }
}

TEST (SignalPath, MonoBusCarriesOneChannelThroughout)
{
    BaseAudioProcessor p;
    setLayout (p, juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled());
    prepare (p, rate, 512);
    ASSERT_EQ (p.getTotalNumInputChannels(), 1);

    auto signal = tones ({ 1000.0 }, 0.1f, 24000, 1);
    render (p, signal, 512);

    // Every band buffer and the input meter's block carry one channel, so no stage widens the mono
    // signal.
    for (auto& b : p.bandBuffers)
        EXPECT_EQ (b.getNumChannels(), 1);
    juce::AudioBuffer<float> pulled;
    ASSERT_TRUE (p.levelQueues[LevelQueueSlot::input].pull (pulled));
    EXPECT_EQ (pulled.getNumChannels(), 1);
    EXPECT_NEAR (toneAmplitude (signal.getReadPointer (0) + 12000, 12000, 1000.0, rate), 0.1, 0.002);
}

TEST (SignalPath, ZeroLengthBlocksChangeNothing)
{
    BaseAudioProcessor p;
    prepare (p, rate, 512);
    *p.lowMidCrossoverParam = 800.0f;

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // Two empty blocks with the target at 800 Hz: the glide must not leave 500 Hz, since no
    // samples passed.
    p.processBlock (empty, midi);
    p.processBlock (empty, midi);

    EXPECT_FLOAT_EQ (p.lowMidCrossoverSmoother.getCurrentValue(), 500.0f);
    // Pulled starts at 16 samples, so reading 0 back shows that the queue received the empty block
    // and the pull resized the buffer to it.
    juce::AudioBuffer<float> pulled (2, 16);
    ASSERT_TRUE (p.levelQueues[LevelQueueSlot::input].pull (pulled));
    EXPECT_EQ (pulled.getNumSamples(), 0);
    for (auto& c : p.compressors)
        EXPECT_EQ (c.gainComputer.gainReduction.load(), 0.0f);
}

TEST (SignalPath, BlockLengthsDoNotChangeTheResult)
{
    // Without compression the path is linear and time-invariant once the gains
    // have faded in, so any partition into blocks gives the same samples.
    const auto seed = testSeed();
    SCOPED_TRACE (seed);
    auto input = noise (seed, 0.05f, 24000);

    BaseAudioProcessor a, b;
    prepare (a, rate, 512);
    prepare (b, rate, 512);
    auto outA = input, outB = input;
    render (a, outA, 512);

    // The same seed drives the noise and the partition; nextInt (513) gives lengths from 0 to 512,
    // so zero-length blocks occur here too.
    juce::Random rng (seed);
    juce::MidiBuffer midi;
    for (int start = 0; start < outB.getNumSamples();)
    {
        const auto n = juce::jmin (rng.nextInt (513), outB.getNumSamples() - start);
        juce::AudioBuffer<float> view (outB.getArrayOfWritePointers(), 2, start, n);
        b.processBlock (view, midi);
        start += n;
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (outA.getSample (ch, i), outB.getSample (ch, i), 1e-6f) << ch << ", " << i;
}

namespace
{
/** Band-level amplitude of a 10 kHz tone through the high band at the given Mix. */
double highBandToneAtMix (float mix, bool sideChain, int stages)
{
    BaseAudioProcessor p;
    setLayout (p, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo());
    prepare (p, rate, 512);
    installOversamplers (p, stages, 512);
    auto& high = p.compressors[2];
    *high.mixParam = mix;
    *high.sidechainParam = sideChain;

    auto main = tones ({ 10000.0 }, 0.1f, 24000);
    juce::AudioBuffer<float> buffer (4, 24000);
    buffer.clear();
    buffer.copyFrom (0, 0, main, 0, 0, 24000);
    buffer.copyFrom (1, 0, main, 1, 0, 24000);
    render (p, buffer, 512);
    // Checked on every call, the side-chain ones included.
    EXPECT_TRUE (high.isOversampling.load());
    return toneAmplitude (buffer.getReadPointer (0) + 12000, 12000, 10000.0, rate);
}
} // namespace

TEST (SignalPath, OversamplingDelaysTheDryPathOnlyForInternalDetection)
{
    // Mix 0.5 sums dry and wet; if the dry path were not delayed like the
    // oversampled wet path, a 10 kHz tone would partly cancel.
    for (int stages : { 1, 2, 3 })
    {
        // Fully wet, the 10 kHz tone must pass at 0.1 within 0.005; at Mix 0.5 it must match the
        // wet level, for 1, 2 and 3 stages.
        const auto wet = highBandToneAtMix (1.0f, false, stages);
        const auto mixed = highBandToneAtMix (0.5f, false, stages);
        EXPECT_NEAR (wet, 0.1, 0.005) << stages;
        EXPECT_NEAR (mixed, wet, 0.005) << stages;
    }

    // External detection runs at the base rate: no oversampler, no delay.
    EXPECT_NEAR (highBandToneAtMix (0.5f, true, 2), highBandToneAtMix (1.0f, true, 2), 1e-4);
}
