#include "LinearGainMeter.h"

#include <cmath>
#include <limits>

namespace Gui
{
LinearGainMeter::LinearGainMeter()
{
    setOpaque (true);
    startTimer (33);
}

LinearGainMeter::~LinearGainMeter()
{
    stopTimer();
}

namespace
{
    /** NaN reads as the floor, infinities as the largest finite levels, so
        neither the bar nor the held peak ever takes a non-finite value. */
    float finiteLevel (float db)
    {
        constexpr auto loudest = std::numeric_limits<float>::max();
        return std::isnan (db) ? -60.0f : juce::jlimit (-loudest, loudest, db);
    }
} // namespace

void LinearGainMeter::timerCallback()
{
    level = finiteLevel (level);
    peakLevel = finiteLevel (peakLevel);

    if (level > peakLevel)
    {
        peakLevel = level;
        peakHoldCount = 0;
        return;
    }

    ++peakHoldCount;

    if (peakHoldCount >= 120)
    {
        peakLevel = -60.0f;
        peakHoldCount = 0;
    }
    else if (peakHoldCount >= 60)
    {
        // Falls fast from high peaks and ever slower towards -60, where the
        // logarithm reaches 0: the decay can never overshoot the floor.
        peakLevel = (float) ((double) peakLevel - 0.35 * (double) std::log (peakLevel + 61.0f));
    }
}

float LinearGainMeter::getBarHeight() const
{
    const auto h = (float) getHeight();
    return juce::jmin (h, h * (finiteLevel (level) + 60.0f) / 60.0f);
}

float LinearGainMeter::getPeakLineY() const
{
    const auto h = (float) getHeight();
    return -(h - peakLineThickness) * finiteLevel (peakLevel) / 60.0f;
}

void LinearGainMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    const juce::ColourGradient gradient (barColour.brighter (0.2f), 0.0f, h, barColour.darker (0.3f), 0.0f, 0.0f, false);

    g.setColour (backgroundColour.darker (0.5f));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 0.0f);

    const float barHeight = juce::jmax (0.0f, getBarHeight());
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (0.0f, h - barHeight, w, barHeight, 0.0f);

    if (showPeak)
    {
        g.setColour (barColour.darker (0.8f));
        g.fillRect (juce::Rectangle<float> (0.0f, getPeakLineY(), w, peakLineThickness));
    }
}
} // namespace Gui
