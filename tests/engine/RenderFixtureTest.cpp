// Renders the processor at the benchmark's settings and a table of others, in
// blocks of 512, of 32 and of varying lengths, and compares each render with
// its recording in tests/fixtures/render/. The recordings were made from the
// engine as it was before any work on its speed; such work must leave every
// render bit-identical. A setting whose reordered arithmetic cannot stay
// bit-identical may be given a tolerance of 1e-6 in RenderFixtureCases.h, with
// a comment saying where and why; its renders then pass while every
// difference shows among the kept samples and stays within it.
//
// On a difference the test names the first differing 64-frame chunk (from
// hashes of every bit), and over the kept fifth of the samples the largest
// absolute difference and the first differing sample; the whole render is
// left in the build tree (tests/output/render-fixtures/NAME.f32, raw float32,
// channel after channel) for a closer look.
//
// Recording: with WENDREL_RECORD_FIXTURES=1 the test rewrites the recordings
// from the current build instead of comparing, e.g.
//   WENDREL_RECORD_FIXTURES=1 build/tests/wendrel_tests --gtest_filter='Renders/RenderFixture.*'
// Record only from a build whose output is trusted (main, before the change
// that is to be checked), and again whenever the cases or their programme
// change on purpose.

#include "RenderFixtureCases.h"
#include "support/RenderComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using namespace renderfixtures;

namespace
{
struct Case
{
    Setting setting;
    BlockPattern pattern;

    juce::String name() const { return juce::String (setting.id) + "." + pattern.id; }
};

void PrintTo (const Case& c, std::ostream* os) { *os << c.name(); }

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const auto& s : settings())
        for (const auto& b : blockPatterns())
            cases.push_back ({ s, b });
    return cases;
}

bool recording()
{
    return juce::SystemStats::getEnvironmentVariable ("WENDREL_RECORD_FIXTURES", {}).trim() == "1";
}

/** Renders the input through a fresh processor in the pattern's blocks, each
    copied into a buffer of the host's own as a host would, and returns the
    two output channels. */
juce::AudioBuffer<float> render (const Setting& s, const BlockPattern& pattern, const juce::AudioBuffer<float>& input)
{
    BaseAudioProcessor p;
    // The oversampling switch runs on this timer; stopped, so that no message
    // loop (another test may run one) can change the factor mid-render.
    p.stopTimer();

    testsupport::TempoPlayHead head;
    head.bpm = 128.0;
    p.setPlayHead (&head);

    const auto sideChain = s.sideChainBus ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
    testsupport::setLayout (p, juce::AudioChannelSet::stereo(), sideChain);
    testsupport::prepare (p, sampleRate, pattern.preparedSize);

    // As the benchmark and the oversampling switch install them.
    if (s.installedStages > 0)
        for (auto& c : p.compressors)
        {
            c.oversampler = SimpleCompressor::makeOversampler (s.installedStages);
            c.oversampledGainBuffer.setSize (2, (1 << s.installedStages) * pattern.preparedSize);
            c.initOversampler (pattern.preparedSize);
        }

    if (s.compressing)
        for (auto& c : p.compressors)
        {
            *c.thresholdParam = -30.0f;
            setChoice (c.ratioParam, "4");
        }

    s.apply (p);

    const auto numChannels = input.getNumChannels();
    const auto longest = *std::max_element (pattern.lengths.begin(), pattern.lengths.end());
    juce::AudioBuffer<float> hostBuffer (numChannels, longest);
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    juce::MidiBuffer midi;

    for (int start = 0, block = 0; start < input.getNumSamples(); ++block)
    {
        const auto n = juce::jmin (pattern.lengths[(size_t) block % pattern.lengths.size()], input.getNumSamples() - start);

        if (s.automate)
            s.automate (p, start);

        hostBuffer.setSize (numChannels, n, false, false, true);
        for (int ch = 0; ch < numChannels; ++ch)
            hostBuffer.copyFrom (ch, 0, input, ch, start, n);

        p.processBlock (hostBuffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, start, hostBuffer, ch, 0, n);

        start += n;
    }

    return output;
}

/** Leaves a render that differs from its recording where it can be looked at. */
juce::File keepRender (const juce::AudioBuffer<float>& render, const juce::String& name)
{
    juce::MemoryOutputStream out;
    for (int ch = 0; ch < render.getNumChannels(); ++ch)
        for (int i = 0; i < render.getNumSamples(); ++i)
            out.writeFloat (render.getSample (ch, i));

    const auto file = juce::File (WENDREL_TEST_OUTPUT_DIR).getChildFile ("render-fixtures").getChildFile (name + ".f32");
    file.getParentDirectory().createDirectory();
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

class RenderFixture : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (RenderFixture, MatchesRecording)
{
    const auto& c = GetParam();
    SCOPED_TRACE ("programme seeds " + std::to_string (mainSeed) + ", " + std::to_string (sideChainSeed));

    const auto input = programme (c.setting.sideChainBus);
    const auto output = render (c.setting, c.pattern, input);
    const auto programmeHash = RenderFixtureFile::hashBuffer (input);
    const auto file = juce::File (WENDREL_RENDER_FIXTURE_DIR).getChildFile (c.name() + ".render");

    if (recording())
    {
        ASSERT_TRUE (RenderFixtureFile::of (output, programmeHash).write (file)) << file.getFullPathName();
        std::cout << "recorded " << file.getFullPathName() << "\n";
        return;
    }

    const auto recorded = RenderFixtureFile::read (file);
    ASSERT_TRUE (recorded.has_value()) << "no readable recording " << file.getFullPathName()
                                       << "; record one from a trusted build with WENDREL_RECORD_FIXTURES=1";
    ASSERT_EQ (recorded->programmeHash, programmeHash)
        << "the programme the recording was rendered from has changed (the noise, its levels or its seeds), so the "
           "recording no longer applies; put the programme back, or record again from a trusted build";

    const auto comparison = RenderComparison::of (*recorded, output);
    if (comparison.bitIdentical())
        return;

    const auto kept = keepRender (output, c.name());
    const auto tolerance = c.setting.tolerance;

    if (comparison.within (tolerance))
    {
        std::cout << c.name() << ": not bit-identical, within " << tolerance << ": " << comparison << "\n";
        return;
    }

    FAIL() << c.name() << " (" << (tolerance > 0.0 ? "allowed: within " + std::to_string (tolerance) : std::string ("bit-identity asked"))
           << "): " << comparison << "; the render is in " << kept.getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (Renders, RenderFixture, ::testing::ValuesIn (allCases()), [] (const auto& testInfo)
                          { return testInfo.param.name().replaceCharacters ("-.", "__").toStdString(); });
