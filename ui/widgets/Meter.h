#pragma once

#include "LinearGainMeter.h"
#include "LinearGainReductionMeter.h"
#include "ui/lookandfeel/Palette.h"

namespace Gui
{
/** The master level meter: a framed body with a left and a right bar, a dB
    scale between them and the held peak of each bar as a number above it. */
class Meter : public juce::Component
{
public:
    Meter();
    ~Meter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Levels in dB, already smoothed by the caller. */
    void setLevels (float leftDb, float rightDb);
    void setBarColour (juce::Colour c);

    /** The read-out text for a held peak in dB: the truncated number,
        "Clip" above 0 dB, "inf" at or below -60 dB. */
    static juce::String peakReadoutText (float peakDb);

    /** True while either bar holds a peak above 0 dB. */
    bool isClipping() const;

    juce::Colour backgroundColour { Palette::black() };
    juce::Colour textColour { Palette::grey() };
    juce::Colour barColour { Palette::accent() };
    LinearGainMeter leftBar;
    LinearGainMeter rightBar;
    LinearGainReductionMeter reductionMeter;

private:
    void drawPeakReadout (juce::Graphics& g, juce::Rectangle<float> area, float peakDb);

    /** Repaints the read-outs when their texts changed, the whole meter when
        the clipping state did (the scale's gradient shows it). */
    void refreshReadouts();

    static bool clips (float leftPeakDb, float rightPeakDb);

    /** The read-out of a held peak as a number: two peaks show the same text
        exactly when their keys are equal, so a tick compares numbers and builds
        no text. In-range peaks are their whole decibels, -59 to 0. */
    static int readoutKey (float peakDb);
    static constexpr int clipKey = 1, silenceKey = -61, noTextKey = -62;

    /** The held peaks as last shown: the read-outs' texts and the clipping
        state on screen follow from them. */
    float shownLeftPeak = 0.0f, shownRightPeak = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter)
};
} // namespace Gui
