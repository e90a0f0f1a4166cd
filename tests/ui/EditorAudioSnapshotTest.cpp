#include "EditorFixture.h"
#include "support/DrumVoices.h"
#include "support/TestPng.h"
#include "support/TestSeed.h"

#include <cmath>

// Pictures of the whole editor while a drum loop plays through the processor,
// so that the meters, needles, read-outs and band display show activity. The
// audio is processed on this thread between metering ticks (three blocks of
// 512 samples at 48 kHz are about one 33 ms tick), and the widgets' own
// peak-hold timers are stepped along with the editor's tick, so every picture
// is the same from run to run.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** A seeded drum loop at 120 beats per minute: kick on beats 1 and 3, snare
    on 2 and 4, a closed hi-hat on every eighth note. The snare leans left and
    the hi-hat right, so the two sides of the master meters differ. */
class DrumLoop
{
public:
    explicit DrumLoop (juce::int64 seed)
        : random (seed)
    {
    }

    void render (juce::AudioBuffer<float>& block)
    {
        auto* left = block.getWritePointer (0);
        auto* right = block.getWritePointer (1);

        for (int i = 0; i < block.getNumSamples(); ++i, ++sample)
        {
            drums.step (sample, random.nextFloat() * 2.0f - 1.0f, sampleRate);
            left[i] = drums.kick + drums.snare + 0.4f * drums.hat;
            right[i] = drums.kick + 0.6f * drums.snare + drums.hat;
        }
    }

private:
    juce::Random random;
    juce::int64 sample = 0;
    DrumVoices drums;
};
} // namespace

class EditorAudioSnapshot : public EditorFixture
{
protected:
    void setValue (ParamKey::Key key, float value) { setParam (key, param (key).convertTo0to1 (value)); }

    /** One editor tick and one step of every widget's peak-hold timer. */
    void tick()
    {
        auto& e = *editor;
        e.timerCallback();

        for (auto* meter : { &e.inputMeter, &e.outputMeter })
        {
            meter->leftBar.timerCallback();
            meter->rightBar.timerCallback();
            meter->reductionMeter.timerCallback();
        }

        for (auto* band : bands())
        {
            band->bandLevelMeter.bar.timerCallback();
            band->vuMeter.needle.timerCallback();
        }
    }

    /** Plays the loop up to `seconds`, ticking after every third block, and
        keeps the deepest reading of each needle. */
    void playUntil (double seconds)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        while ((double) samplesPlayed / sampleRate < seconds)
        {
            for (int i = 0; i < 3; ++i)
            {
                drums.render (block);
                processor.processBlock (block, midi);
                samplesPlayed += blockSize;
            }

            tick();

            for (size_t b = 0; b < 3; ++b)
                deepestNeedle[b] = std::min (deepestNeedle[b], bands()[b]->vuMeter.needle.reductionLevel);
            highestInput = std::max (highestInput, editor->inputMeter.leftBar.level);
        }
    }

    const int seed = testSeed();
    DrumLoop drums { seed };
    juce::int64 samplesPlayed = 0;
    std::array<float, 3> deepestNeedle {};
    float highestInput = -60.0f;
};

TEST_F (EditorAudioSnapshot, WhileDrumsPlay)
{
    SCOPED_TRACE ("seed " + std::to_string (seed));

    // Every band compresses (threshold -30 dB, ratio 4); the high band's
    // make-up is automatic, so its knob shows the estimate.
    for (int band = 0; band < 3; ++band)
    {
        setValue (bandKey (BandParam::threshold, band), -30.0f);
        setParam (bandKey (BandParam::ratio, band), param (bandKey (BandParam::ratio, band)).convertTo0to1 (3.0f)); // ratio 4
    }
    setParam (ParamKey::autoMakeupHigh, 1.0f);

    processor.prepareToPlay (sampleRate, blockSize);
    auto& e = openEditor();
    e.stopTimer();

    // Stop 45 ms after a kick, with a snare and hi-hats still held on the
    // peaks, and the bars and needles mid-way.
    struct Shot
    {
        int w, h;
        double until;
    };

    for (const auto& shot : { Shot { 1000, 700, 2.045 }, Shot { 750, 525, 3.045 } })
    {
        SCOPED_TRACE (juce::String (shot.w) + " x " + juce::String (shot.h));
        e.setSize (shot.w, shot.h);
        playUntil (shot.until);

        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (TestPng::write (image, "editor-playing-" + juce::String (shot.w) + "x" + juce::String (shot.h)));
        EXPECT_EQ (image.getWidth(), shot.w);
        EXPECT_EQ (image.getHeight(), shot.h);

        EXPECT_GT (highestInput, -12.0f);
        EXPECT_GT (e.inputMeter.leftBar.peakLevel, -12.0f);
        EXPECT_GT (e.outputMeter.rightBar.peakLevel, -20.0f);

        for (size_t b = 0; b < 3; ++b)
        {
            SCOPED_TRACE (b);
            EXPECT_LT (deepestNeedle[b], -1.0f); // the needle moved
            EXPECT_GT (e.frequencyVisualizer.bandLevels[b], -50.0f);
            EXPECT_GT (bands()[b]->bandLevelMeter.bar.peakLevel, -40.0f);
        }
    }
}
