#pragma once

#include "EngineTestSupport.h"
#include "engine/AutoTimeEntry.h"
#include "support/PinkNoise.h"

#include <cmath>
#include <functional>
#include <vector>

/** The settings and host block patterns whose renders are recorded as
    fixtures, and the programme they are rendered from.

    Everything here is fixed on purpose: a recording only means something while
    the input, the settings and the block lengths that made it stay exactly
    the same. Change any of them and the fixtures must be recorded again, from
    a build whose output is trusted. */
namespace renderfixtures
{
using testsupport::setChoice;

constexpr double sampleRate = 48000.0;
constexpr int renderLength = 24000; // half a second

/** The seeds of the programme's noise; fixed, as the recordings depend on them. */
constexpr juce::int64 mainSeed = 1301;
constexpr juce::int64 sideChainSeed = 1302;

/** A way the processor can be set up. Every setting but the defaults has all
    three bands compressing (threshold -30 dB, ratio 4): the programme's loud
    stretches rise well above that in every band. */
struct Setting
{
    const char* id;
    bool sideChainBus = false;
    /** Oversamplers installed after prepare, as the oversampling switch does
        (2: 4x, 3: 8x); 0 keeps the 2x ones the compressors are built with. */
    int installedStages = 0;
    /** Called once, after prepare and before the first block. */
    std::function<void (BaseAudioProcessor&)> apply = [] (BaseAudioProcessor&) {};
    /** Called before every block with the block's first sample: automation. */
    std::function<void (BaseAudioProcessor&, int)> automate = [] (BaseAudioProcessor&, int) {};
    /** Bit-identity is asked for (0). Where an optimisation's reordering of
        the arithmetic makes it impossible, this may be raised to 1e-6 for the
        settings it touches, with a comment saying where and why. */
    double tolerance = 0.0;
    bool compressing = true;
};

/** The block lengths a host hands over, and the size it prepares for. */
struct BlockPattern
{
    const char* id;
    int preparedSize;
    std::vector<int> lengths; // repeated until the render is done
};

inline std::vector<BlockPattern> blockPatterns()
{
    return {
        { "block512", 512, { 512 } },
        { "block32", 32, { 32 } },
        // A host that follows its own timeline: lengths that do not divide
        // anything, single samples, an empty block and one longer than
        // prepared (which the processor works through in pieces).
        { "varying", 512, { 480, 17, 256, 1, 512, 100, 0, 33, 511, 64, 2, 300, 1024, 128, 77, 5 } },
    };
}

inline void forEachBand (BaseAudioProcessor& p, const std::function<void (SimpleCompressor&, int)>& f)
{
    for (int b = 0; b < BaseAudioProcessor::numBands; ++b)
        f (p.compressors[(size_t) b], b);
}

inline void autoTimes (SimpleCompressor& c, int)
{
    setChoice (c.attackParam, AutoTimeEntry::text());
    setChoice (c.releaseParam, AutoTimeEntry::text());
}

inline void sideChainOn (SimpleCompressor& c, int) { *c.sidechainParam = true; }

/** The installed 2x oversamplers run once the master switch names a factor;
    until the switch (on the message thread's timer, which never runs here)
    installs that factor, they stay 2x. */
inline void oversampleWithInstalledFactor (BaseAudioProcessor& p)
{
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = true;
}

inline void nameFactor (BaseAudioProcessor& p, int stages)
{
    *p.oversamplingMasterParam = true;
    *p.os4xMasterParam = stages == 2;
    *p.os8xMasterParam = stages == 3;
}

inline std::vector<Setting> settings()
{
    using P = BaseAudioProcessor;
    using C = SimpleCompressor;

    // The benchmark's cases first, set up exactly as the benchmark sets them
    // (drive 6 dB is set in all of them; it only sounds with Overdrive on).
    auto bench = [] (bool overdrive, bool sideChain)
    {
        return [=] (P& p)
        {
            forEachBand (p, [=] (C& c, int)
                         {
                             *c.shouldOverdriveParam = overdrive;
                             *c.driveParam = 6.0f;
                             *c.sidechainParam = sideChain; });
        };
    };

    return {
        { "bench-defaults", false, 0, [] (P&) {}, {}, 0.0, false },
        { "bench-compressing", false, 0, bench (false, false) },
        { "bench-compressing-overdrive", false, 0, bench (true, false) },
        { "bench-oversampling-4x", false, 2, [=] (P& p)
          {
              bench (false, false) (p);
              nameFactor (p, 2); } },
        { "bench-oversampling-8x", false, 3, [=] (P& p)
          {
              bench (false, false) (p);
              nameFactor (p, 3); } },
        { "bench-side-chain", true, 0, bench (false, true) },

        { "auto-times", false, 0, [] (P& p)
          { forEachBand (p, autoTimes); } },
        { "sync-release", false, 0, [] (P& p)
          { forEachBand (p, [] (C& c, int b)
                         {
                               *c.syncReleaseParam = true;
                               setChoice (c.syncChoicesParam, b == 0 ? "1" : b == 1 ? "4" : "16"); }); } },
        { "overdrive", false, 0, [] (P& p)
          { forEachBand (p, [] (C& c, int b)
                         {
                               *c.shouldOverdriveParam = true;
                               *c.driveParam = 3.0f + 4.5f * (float) b; }); } },
        { "mix-below-one", false, 0, [] (P& p)
          { forEachBand (p, [] (C& c, int b)
                         { *c.mixParam = 0.3f + 0.25f * (float) b; }); } },
        { "oversampling-2x", false, 0, oversampleWithInstalledFactor },
        { "fixed-times", false, 0, [] (P& p)
          { forEachBand (p, [] (C& c, int b)
                         {
                               setChoice (c.attackParam, b == 0 ? "25" : b == 1 ? "2.5" : "1");
                               setChoice (c.releaseParam, b == 0 ? "1000" : b == 1 ? "250" : "80"); }); } },
        { "oversampling-4x-overdrive-mix", false, 2, [] (P& p)
          {
              forEachBand (p, [] (C& c, int b)
                           {
                               *c.shouldOverdriveParam = true;
                               *c.driveParam = 12.0f - 3.0f * (float) b;
                               *c.mixParam = 0.6f; });
              nameFactor (p, 2); } },
        { "oversampling-8x-fixed-times-bypass-mid", false, 3, [] (P& p)
          {
              forEachBand (p, [] (C& c, int)
                           {
                               setChoice (c.attackParam, "1");
                               setChoice (c.releaseParam, "80"); });
              *p.compressors[1].bypassParam = true;
              nameFactor (p, 3); } },
        { "side-chain-low-band", true, 0, [] (P& p)
          { *p.compressors[0].sidechainParam = true; } },
        { "solo-mid", false, 0, [] (P& p)
          { *p.compressors[1].soloParam = true; } },
        { "bypass-low", false, 0, [] (P& p)
          { *p.compressors[0].bypassParam = true; } },

        // Combinations: the paths meeting in one render.
        { "auto-times-oversampling-8x-mix-auto-makeup", false, 3, [] (P& p)
          {
              forEachBand (p, autoTimes);
              forEachBand (p, [] (C& c, int)
                           { *c.mixParam = 0.7f; });
              *p.autoMakeupMasterParam = true;
              nameFactor (p, 3); } },
        { "side-chain-mid-oversampling-4x-overdrive-sync-bypass-high", true, 2, [] (P& p)
          {
              sideChainOn (p.compressors[1], 1);
              forEachBand (p, [] (C& c, int)
                           {
                               *c.shouldOverdriveParam = true;
                               *c.driveParam = 8.0f;
                               *c.syncReleaseParam = true; });
              *p.compressors[2].bypassParam = true;
              nameFactor (p, 2); } },
        // Automation while the audio runs: crossovers, master gains, per-band
        // settings, solo and both bypasses change at fixed sample positions
        // (at the first block starting there or later).
        { "automation", true, 0, [] (P& p)
          { *p.compressors[2].autoMakeupParam = true; },
          [] (P& p, int start)
          {
              if (start >= 3000)
              {
                  *p.lowMidCrossoverParam = 250.0f;
                  *p.midHighCrossoverParam = 4000.0f;
                  *p.masterInParam = 4.0f;
                  *p.compressors[0].output2Param = -3.0f;
                  setChoice (p.compressors[1].attackParam, "1");
                  setChoice (p.compressors[1].releaseParam, "80");
              }
              *p.compressors[0].sidechainParam = start >= 6000 && start < 15000;
              *p.compressors[1].soloParam = start >= 9000 && start < 12000;
              *p.compressors[2].bypassParam = start >= 11000 && start < 17000;
              *p.masterBypassParam = start >= 14000 && start < 16000;
              *p.compressors[2].thresholdParam = start >= 16000 ? -45.0f : -30.0f;
              *p.masterOutParam = start >= 19000 ? -6.0f : 0.0f;
              *p.compressors[1].shouldOverdriveParam = start >= 20000;
              *p.compressors[1].driveParam = 10.0f; } },
    };
}

/** Level of the main programme over time, in dB: loud and quiet stretches,
    hits on a low floor, digital silence, then around again. */
inline float programmeLevelDb (int i)
{
    const auto ms = std::fmod (1000.0 * i / sampleRate, 420.0);

    if (ms < 60.0)
        return 0.0f;
    if (ms < 110.0)
        return -40.0f;
    if (ms < 200.0)
    {
        // A hit every 30 ms, decaying with a 6 ms time constant, over -30 dB.
        const auto sinceHit = std::fmod (ms - 110.0, 30.0);
        return (float) juce::jmax (-30.0, -8.686 * sinceHit / 6.0);
    }
    if (ms < 240.0)
        return -1000.0f; // silence
    if (ms < 320.0)
        return -12.0f;
    if (ms < 350.0)
        return 3.0f;
    return -24.0f;
}

/** The input of a render: the main programme on channels 0-1 and, when the
    setting has a side-chain bus, a gated programme of its own on 2-3. */
inline juce::AudioBuffer<float> programme (bool sideChainBus)
{
    const auto numChannels = sideChainBus ? 4 : 2;
    juce::AudioBuffer<float> input (numChannels, renderLength);

    const auto main = makePinkNoise (2, renderLength, mainSeed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < renderLength; ++i)
        {
            const auto db = programmeLevelDb (i);
            const auto gain = db <= -1000.0f ? 0.0f : (float) std::pow (10.0, db / 20.0);
            // The right channel sits 3 dB lower, so the detector's maximum over
            // the channels switches between them.
            input.setSample (ch, i, main.getSample (ch, i) * gain * (ch == 0 ? 1.0f : 0.7079458f));
        }

    if (sideChainBus)
    {
        // Gated: 25 ms on at full level, 45 ms off at -50 dB.
        const auto side = makePinkNoise (2, renderLength, sideChainSeed);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < renderLength; ++i)
            {
                const auto on = std::fmod (1000.0 * i / sampleRate, 70.0) < 25.0;
                input.setSample (2 + ch, i, side.getSample (ch, i) * (on ? 1.0f : 0.0031622776f));
            }
    }

    return input;
}
} // namespace renderfixtures
