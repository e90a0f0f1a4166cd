#include "LinearGainMeter.h"
#include "engine/FloatEquality.h"

#include <cmath>
#include <limits>
#include <utility>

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
    const auto peakBefore = peakLevel;

    if (level > peakLevel)
    {
        peakLevel = level;
        peakHoldCount = 0;
    }
    else
    {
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

    if (! exactlyEqual (peakLevel, peakBefore))
    {
        refresh();

        if (onPeakChanged != nullptr)
            onPeakChanged();
    }
}

LinearGainMeter::Shown LinearGainMeter::current() const
{
    const auto h = (float) getHeight();
    return { h - juce::jmax (0.0f, getBarHeight()), getPeakLineY(), barColour, backgroundColour, showPeak, peakLineThickness, getBounds() };
}

void LinearGainMeter::refresh()
{
    const auto now = current();
    const auto before = std::exchange (shown, now);

    if (! everShown || now.bar != before.bar || now.background != before.background || now.showPeak != before.showPeak
        || ! exactlyEqual (now.thickness, before.thickness) || now.bounds != before.bounds)
    {
        everShown = true;
        repaint();
        return;
    }

    const auto rows = [this] (float top, float bottom)
    {
        // A row more on each side for the antialiased edges.
        const auto y0 = (int) std::floor (top) - 1;
        const auto y1 = (int) std::ceil (bottom) + 1;
        repaint (0, y0, getWidth(), y1 - y0);
    };

    if (! exactlyEqual (now.barTop, before.barTop))
        rows (juce::jmin (now.barTop, before.barTop), juce::jmax (now.barTop, before.barTop));

    if (now.showPeak && ! exactlyEqual (now.peakY, before.peakY))
    {
        rows (before.peakY, before.peakY + now.thickness);
        rows (now.peakY, now.peakY + now.thickness);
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

    // Every pixel, up to the last column and row: the bar is opaque, so
    // nothing beneath is drawn to cover what a shape's edge would miss.
    g.fillAll (backgroundColour.darker (0.5f));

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
