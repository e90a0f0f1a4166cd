/*
 * A top-hung gain-reduction bar whose 33 ms timer holds the lowest reduction seen as a peak line.
 * After 120 ticks without a new low, the peak shrinks by 5% per tick towards 0 dB, and at 350
 * ticks it snaps to 0. Paint maps 0 dB to the top edge and -60 dB to the full height; for example,
 * -30 dB at h = 120 fills 60 rows.
 */
#include "LinearGainReductionMeter.h"
#include "ui/lookandfeel/Palette.h"

namespace Gui
{
LinearGainReductionMeter::LinearGainReductionMeter()
{
    startTimer (33);
}

LinearGainReductionMeter::~LinearGainReductionMeter()
{
    stopTimer();
}

void LinearGainReductionMeter::timerCallback()
{
    if (reductionLevel < peakReduction)
    {
        peakReduction = reductionLevel;
        peakHoldCount = 0;
        // A new low restarts the hold and skips counting this tick.
        return;
    }

    ++peakHoldCount;

    if (peakHoldCount >= 350)
    {
        peakReduction = 0.0f;
        peakHoldCount = 0;
    }
    else if (peakHoldCount >= 120)
    {
        peakReduction *= 0.95f;
    }
}

void LinearGainReductionMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 0.0f);

    g.setColour (Palette::indianred().darker (0.3f));
    // Clamped to 0..h, so a positive reduction draws no bar and one past -60 dB draws the full
    // height.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, juce::jmax (0.0f, juce::jmin (h, -h * reductionLevel / 60.0f))));

    g.setColour (Palette::indianred().darker (0.8f));
    g.fillRect (juce::Rectangle<float> (0.0f, -h * peakReduction / 60.0f, w, peakLineThickness));
}
} // namespace Gui
