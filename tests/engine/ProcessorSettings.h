/*
 * Describes the set-ups that robustness tests must hold under, and builds a prepared processor for
 * one of them. everySetting returns a fresh list of named ProcessorSetting values, and
 * settingNamed picks one out by its name. SetUpProcessor attaches a 120 BPM play head, sets the
 * buses, prepares, installs oversamplers when asked, makes every band compress and then runs the
 * setting's apply, so apply has the last word. beforeBlock is never called here; whoever drives
 * the audio calls it with each block's index before processing that block.
 */
#pragma once

#include "EngineTestSupport.h"
#include "engine/AutoTimeEntry.h"

#include <functional>
#include <memory>
#include <vector>

namespace testsupport
{
/** One way a user can have the processor set up, for tests that must hold at
    every setting: the bus layout, the oversampling factor, the parameters, and
    changes made between blocks while the audio runs. */
struct ProcessorSetting
{
    // settingNamed compares against this text and returns the first match, so the names must
    // differ.
    const char* name;
    bool sideChainBus = false;
    bool mono = false;
    // Stage 1 installs oversamplers but leaves both the 4x and the 8x switch false.
    int oversamplingStages = 0; // 0: off; 1, 2, 3: 2x, 4x, 8x
    std::function<void (BaseAudioProcessor&)> apply = [] (BaseAudioProcessor&) {};
    // Receives the zero-based index of the block about to be processed.
    std::function<void (BaseAudioProcessor&, int block)> beforeBlock = [] (BaseAudioProcessor&, int) {};
};

/** A processor prepared for a setting, with the play head the setting needs. */
struct SetUpProcessor
{
    SetUpProcessor (const ProcessorSetting& s, double sampleRate, int blockSize)
        : setting (s)
    {
        head.bpm = 120.0;
        p.setPlayHead (&head);

        const auto main = s.mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        // Mono changes only the main bus; the side-chain bus is stereo when asked for and disabled
        // otherwise.
        setLayout (p, main, s.sideChainBus ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
        prepare (p, sampleRate, blockSize);

        if (s.oversamplingStages > 0)
        {
            // Installed after prepare, with the same block size; 2 stages turn on only the 4x
            // switch and 3 only the 8x one.
            installOversamplers (p, s.oversamplingStages, blockSize);
            *p.os4xMasterParam = s.oversamplingStages == 2;
            *p.os8xMasterParam = s.oversamplingStages == 3;
        }

        // Every setting compresses: -30 dB against programme at about -12 dBFS.
        for (auto& c : p.compressors)
        {
            *c.thresholdParam = -30.0f;
            setChoice (c.ratioParam, "4");
        }

        // Runs last, so a setting can undo the shared compression, as "defaults" does with 0 dB
        // and ratio 2.
        s.apply (p);
    }

    // Counts every enabled input bus, so a stereo setting with the side-chain bus gives 4.
    int numChannels() const { return p.getTotalNumInputChannels(); }

    // Held by reference: the ProcessorSetting passed in must outlive this object.
    const ProcessorSetting& setting;
    TempoPlayHead head;
    // Declared after head, so it is destroyed first and never points at a destroyed play head.
    BaseAudioProcessor p;
};

/** The settings every robustness test runs through. */
inline std::vector<ProcessorSetting> everySetting()
{
    using P = BaseAudioProcessor;

    return {
        { "compressing" },
        { "defaults", false, false, 0, [] (P& p)
          {
              for (auto& c : p.compressors)
              {
                  *c.thresholdParam = 0.0f;
                  setChoice (c.ratioParam, "2");
              }
          } },
        { "mono", false, true },
        { "oversampling 2x", false, false, 1 },
        { "oversampling 4x", false, false, 2 },
        { "oversampling 8x", false, false, 3 },
        { "side chain, every band", true, false, 0, [] (P& p)
          {
              for (auto& c : p.compressors)
                  *c.sidechainParam = true;
          } },
        { "side chain, low band, oversampling 4x", true, false, 2, [] (P& p)
          { *p.compressors[0].sidechainParam = true; } },
        { "side chain bus, no band listening", true },
        { "sync release", false, false, 0, [] (P& p)
          {
              for (auto& c : p.compressors)
              {
                  *c.syncReleaseParam = true;
                  setChoice (c.syncChoicesParam, "4");
              }
          } },
        { "automatic times, auto make-up", false, false, 0, [] (P& p)
          {
              for (auto& c : p.compressors)
              {
                  setChoice (c.attackParam, AutoTimeEntry::text());
                  setChoice (c.releaseParam, AutoTimeEntry::text());
              }
              *p.autoMakeupMasterParam = true;
          } },
        { "automatic times, oversampling 8x", false, false, 3, [] (P& p)
          {
              for (auto& c : p.compressors)
              {
                  setChoice (c.attackParam, AutoTimeEntry::text());
                  setChoice (c.releaseParam, AutoTimeEntry::text());
              }
          } },
        { "overdrive, Mix 0.5", false, false, 0, [] (P& p)
          {
              for (auto& c : p.compressors)
              {
                  *c.shouldOverdriveParam = true;
                  *c.driveParam = 9.0f;
                  *c.mixParam = 0.5f;
              }
          } },
        { "overdrive, oversampling 4x", false, false, 2, [] (P& p)
          {
              for (auto& c : p.compressors)
              {
                  *c.shouldOverdriveParam = true;
                  *c.driveParam = 12.0f;
              }
          } },
        { "solo and bypass, changing later", false, false, 0, [] (P&) {}, [] (P& p, int block)
          {
              // Low bypassed and mid soloed (so low and high are not heard),
              // then the master bypass, then everything in again.
              *p.compressors[0].bypassParam = block < 10;
              *p.compressors[1].soloParam = block < 10;
              *p.masterBypassParam = block >= 10 && block < 16; } },
        { "bypassed bands, oversampling 2x, changing later", false, false, 1, [] (P&) {}, [] (P& p, int block)
          {
              // Blocks 0-7 have every band bypassed, 8-11 have nothing bypassed or soloed, and
              // from 12 on the high band is soloed.
              for (auto& c : p.compressors)
                  *c.bypassParam = block < 8;
              *p.compressors[2].soloParam = block >= 12; } },
    };
}

// A name not in the list asserts in debug builds and returns a setting with a null name and
// do-nothing functions.
inline ProcessorSetting settingNamed (const juce::String& name)
{
    for (const auto& s : everySetting())
        if (name == s.name)
            return s;

    jassertfalse;
    return {};
}
} // namespace testsupport
