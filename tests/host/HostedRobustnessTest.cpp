#include "support/HostedPlugin.h"
#include "support/PinkNoise.h"
#include "support/TestSeed.h"
#include "support/UnusableValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

// What hosts do that the plug-in must survive, through the built bundle: bad
// samples, blocks longer than prepared, and a play head with a tempo of 0.

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

using Set = juce::AudioChannelSet;

/** A play head with a fixed tempo, or none. */
struct TempoPlayHead : juce::AudioPlayHead
{
    std::optional<double> bpm;
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        info.setIsPlaying (playing);
        return info;
    }
};

struct Instance
{
    explicit Instance (Set main, Set sideChain = Set::disabled())
    {
        plugin = HostedPlugin::load (rate, blockSize);
        if (plugin == nullptr)
            return;

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (main);
        layout.inputBuses.add (sideChain);
        layout.outputBuses.add (main);
        layoutAccepted = plugin->setBusesLayout (layout);
        plugin->setPlayHead (&head);
        plugin->prepareToPlay (rate, blockSize);
    }

    ~Instance()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    int numChannels() const { return juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()); }

    void set (const juce::String& name, float normalised)
    {
        auto* p = HostedPlugin::parameter (*plugin, name);
        ASSERT_NE (p, nullptr) << name;
        p->setValueNotifyingHost (normalised);
    }

    void setForEveryBand (const juce::String& stem, float normalised)
    {
        for (auto band : { " Low Band", " Mid Band", " High Band" })
            set (stem + band, normalised);
    }

    /** Processes the signal (all channels) in place, in blocks of the given lengths, cycled. */
    void render (juce::AudioBuffer<float>& signal, std::vector<int> lengths = { blockSize })
    {
        juce::MidiBuffer midi;
        for (int start = 0, k = 0; start < signal.getNumSamples(); ++k)
        {
            const auto n = juce::jmin (lengths[(size_t) k % lengths.size()], signal.getNumSamples() - start);
            juce::AudioBuffer<float> view (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, n);
            plugin->processBlock (view, midi);
            start += n;
        }
    }

    /** JUCE's VST3 hosting may drop values set before the first block. */
    void settle()
    {
        juce::AudioBuffer<float> silence (numChannels(), blockSize);
        silence.clear();
        render (silence);
    }

    TempoPlayHead head;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    bool layoutAccepted = false;
};

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channels)
{
    for (int ch = 0; ch < channels; ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

bool allFinite (const juce::AudioBuffer<float>& b, int channels)
{
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

TEST (HostedRobustness, BadSamplesAreSilenced)
{
    // The instance that gets NaN or an infinity puts out, bit for bit, what
    // one given zeros in their place puts out.
    struct Setting
    {
        const char* name;
        bool sideChain;
        std::function<void (Instance&)> apply;
    };

    const Setting settings[] = {
        { "defaults", false, [] (Instance&) {} },
        { "compressing, automatic times", false, [] (Instance& i)
          {
              i.setForEveryBand ("Threshold", 0.5f); // -30 dB
              i.setForEveryBand ("Attack", 1.0f);    // the automatic entry
          } },
        { "compressing, oversampled, overdrive", false, [] (Instance& i)
          {
              i.setForEveryBand ("Threshold", 0.5f);
              i.setForEveryBand ("Should Overdrive", 1.0f);
              i.setForEveryBand ("Drive", 0.75f);
              i.set ("Oversampling Master", 1.0f);
          } },
        { "side chain", true, [] (Instance& i)
          {
              i.setForEveryBand ("Threshold", 0.5f);
              i.setForEveryBand ("Sidechain", 1.0f);
          } },
    };

    struct Placement
    {
        const char* name;
        std::vector<int> channels;
        bool needsSideChain;
    };

    const Placement placements[] = {
        { "left", { 0 }, false },
        { "both", { 0, 1 }, false },
        { "side-chain left", { 2 }, true },
    };

    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };

    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    for (const auto& setting : settings)
    {
        for (const auto& placement : placements)
        {
            if (placement.needsSideChain != setting.sideChain)
                continue;

            for (const auto value : values)
            {
                SCOPED_TRACE (std::string (setting.name) + ", " + placement.name + ", " + std::to_string (value));
                const auto sideChain = setting.sideChain ? Set::stereo() : Set::disabled();
                Instance bad (Set::stereo(), sideChain), clean (Set::stereo(), sideChain);
                ASSERT_NE (bad.plugin, nullptr);
                ASSERT_NE (clean.plugin, nullptr);
                ASSERT_TRUE (bad.layoutAccepted && clean.layoutAccepted);

                for (auto* i : { &bad, &clean })
                {
                    setting.apply (*i);
                    i->settle();
                }

                auto withBad = makePinkNoise (bad.numChannels(), 32 * blockSize, rng.nextInt());
                auto withZeros = withBad;
                for (auto ch : placement.channels)
                {
                    for (auto i : { 4 * blockSize + rng.nextInt (blockSize), 5 * blockSize - 1 })
                    {
                        withBad.setSample (ch, i, value);
                        withZeros.setSample (ch, i, 0.0f);
                    }
                }

                bad.render (withBad);
                clean.render (withZeros);
                EXPECT_TRUE (allFinite (withBad, 2));
                EXPECT_TRUE (sameSamples (withBad, withZeros, 2));
            }
        }
    }
}

TEST (HostedRobustness, LongerBlocksThanPreparedAreProcessedInPieces)
{
    // JUCE 7.0.5's VST3 wrapper copies the host's audio into a scratch buffer
    // of max(inputs, outputs) channels x the prepared block size, channel
    // after channel. A longer block than that overruns it (side-chain bus on)
    // or lets one channel spill into the next (stereo), before our code
    // runs. With a mono main bus and the side chain off, the wrapper's three
    // channels of room hold one channel of up to three prepared sizes: those
    // blocks reach the plug-in intact, and must come out as the same audio
    // delivered in prepared-size blocks does.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    Instance whole (Set::mono()), pieces (Set::mono());
    ASSERT_NE (whole.plugin, nullptr);
    ASSERT_NE (pieces.plugin, nullptr);
    ASSERT_TRUE (whole.layoutAccepted && pieces.layoutAccepted);

    for (auto* i : { &whole, &pieces })
    {
        i->setForEveryBand ("Threshold", 0.5f);
        i->setForEveryBand ("Release", 1.0f); // automatic
        i->settle();
    }

    const auto input = makePinkNoise (1, 60 * blockSize, seed);
    auto out = input, expected = input;

    // 1024, 1536, 1100 and 700 = 512 + 512, 512 x 3, 512 + 512 + 76 and 512 + 188.
    whole.render (out, { 1024, 1536, 1100, 700, 512 });
    pieces.render (expected, { 512, 512, 512, 512, 512, 512, 512, 76, 512, 188, 512 });

    EXPECT_TRUE (allFinite (out, 1));
    EXPECT_TRUE (sameSamples (out, expected, 1));
    EXPECT_FALSE (sameSamples (out, input, 1));
}

TEST (HostedRobustness, SyncReleaseTreatsAnUnusableTempoAsNone)
{
    // Loud programme, then a quiet one: with Sync Release on, the bands
    // release at the tempo's pace. A tempo of 0, below 0 or not finite must
    // behave exactly like a play head without tempo; a real one must not.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    auto programme = makePinkNoise (2, 48000, seed);
    for (int ch = 0; ch < 2; ++ch)
        programme.applyGain (ch, 24000, 24000, 0.05f);

    auto renderWithTempo = [&] (std::optional<double> bpm)
    {
        Instance i (Set::stereo());
        EXPECT_NE (i.plugin, nullptr);
        i.head.bpm = bpm;
        i.setForEveryBand ("Threshold", 0.5f);
        i.setForEveryBand ("Sync Release", 1.0f);
        i.setForEveryBand ("Sync Choices", 1.0f); // a whole beat
        i.settle();

        auto out = programme;
        i.render (out);
        return out;
    };

    const auto noTempo = renderWithTempo (std::nullopt);
    EXPECT_TRUE (allFinite (noTempo, 2));
    EXPECT_FALSE (sameSamples (renderWithTempo (30.0), noTempo, 2)) << "the play head's tempo does not arrive";

    const double unusable[] = { 0.0, -0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (const auto bpm : unusable)
    {
        SCOPED_TRACE (bpm);
        const auto out = renderWithTempo (bpm);
        EXPECT_TRUE (allFinite (out, 2));
        EXPECT_TRUE (sameSamples (out, noTempo, 2));
    }
}

namespace
{
/** One run of UnusableAutomationValuesNeverReachTheSound, with the host's
    transport playing or not. */
void playUnusableAutomation (juce::int64 seed, bool playing)
{
    // Prepared again once the switches are set, so that the 4x oversamplers
    // are installed from the start: the processor's timer installs them on
    // the message thread at a moment of its own otherwise, which would differ
    // between the two instances.
    auto start = [playing]
    {
        auto i = std::make_unique<Instance> (Set::stereo());
        i->head.playing = playing;
        if (i->plugin != nullptr)
        {
            i->setForEveryBand ("Threshold", 0.5f); // -30 dB
            i->setForEveryBand ("Ratio", 1.0f);
            i->set ("Oversampling Master", 1.0f); // 4x
            i->settle();
            i->plugin->releaseResources();
            i->plugin->prepareToPlay (rate, blockSize);
            i->settle();
        }
        return i;
    };

    auto sent = start(), reference = start();
    ASSERT_NE (sent->plugin, nullptr);
    ASSERT_NE (reference->plugin, nullptr);
    ASSERT_EQ (HostedPlugin::ownParameters (*sent->plugin).size(), 63);

    const auto channels = sent->numChannels();
    int block = 0;

    // One block of fresh programme through both; false when they differ.
    auto playBlock = [&]
    {
        auto a = makePinkNoise (channels, blockSize, seed + block++);
        a.applyGain (0.5f);
        auto b = a;
        sent->render (a);
        reference->render (b);
        EXPECT_TRUE (allFinite (a, 2));
        return sameSamples (a, b, 2);
    };

    for (int index = 0; index < 63; ++index)
    {
        for (const auto& c : unusableNormalisedValues())
        {
            auto* mine = HostedPlugin::ownParameters (*sent->plugin)[index];
            auto* theirs = HostedPlugin::ownParameters (*reference->plugin)[index];
            SCOPED_TRACE ((mine->getName (100) + ", " + c.name).toStdString());
            const auto before = theirs->getValue();
            bool same = true;

            mine->setValueNotifyingHost (c.sent);
            if (! std::isnan (c.kept))
                theirs->setValueNotifyingHost (c.kept);

            for (int k = 0; k < 3; ++k)
                same = playBlock() && same;

            // Replaced by a usable value, away from where it was, then back.
            for (const auto value : { before < 0.5f ? 0.8f : 0.2f, before })
            {
                mine->setValueNotifyingHost (value);
                theirs->setValueNotifyingHost (value);
                for (int k = 0; k < 2; ++k)
                    same = playBlock() && same;
            }

            EXPECT_TRUE (same);

            // Judge the next case on its own.
            if (! same)
            {
                sent = start();
                reference = start();
            }
        }
    }
}
} // namespace

TEST (HostedRobustness, UnusableAutomationValuesNeverReachTheSound)
{
    // Two instances play the same programme, compressing and oversampled, in
    // lockstep. For each parameter in turn one of them is sent an unusable
    // normalised value, the other what that value must amount to: NaN keeps
    // the last value (sent for three blocks, then replaced by a usable one),
    // the others stand for the end of the range they lie beyond. Both
    // must put out the same samples, bit for bit, block after block, whatever
    // the parameter does to the sound. The host sends each value to the edit
    // controller at once and to the processor with the next block; the edit
    // controller hands it on to the processor only while the transport
    // stands, so both transport states are played.
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));

    for (const bool playing : { true, false })
    {
        SCOPED_TRACE (playing ? "transport playing" : "transport stopped");
        playUnusableAutomation (seed, playing);
    }
}
