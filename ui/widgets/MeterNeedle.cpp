#include "MeterNeedle.h"
#include "engine/FloatEquality.h"
#include "ui/lookandfeel/Palette.h"

#include <cmath>
#include <utility>

namespace
{
constexpr float lowestReduction = -20.0f;
constexpr float sweep = 1.2783185f;          // radians from -20 dB to 0 dB
constexpr float leftmostAngle = 0.62831855f; // -20 dB, left of vertical
constexpr float pivotDrop = 50.0f;           // pivot below the bottom edge

/** A reduction that is not a number shows as none, -inf as the scale's end:
    a NaN would otherwise be held as the peak and draw nothing. */
float finiteReduction (float db)
{
    if (std::isfinite (db))
        return db;

    return db < 0.0f ? lowestReduction : 0.0f;
}
/** The reduction as drawn: on the scale, in steps of 1/1024 dB (far below a
    pixel's movement), so that a reduction still creeping towards zero in
    silence neither moves the needle nor asks for a repaint. */
float shownReduction (float db)
{
    return std::round (juce::jmax (finiteReduction (db), lowestReduction) * 1024.0f) / 1024.0f;
}
} // namespace

MeterNeedle::MeterNeedle()
    : needleColour (Palette::needle())
{
    startTimer (33);
}

MeterNeedle::~MeterNeedle()
{
    stopTimer();
}

void MeterNeedle::resized()
{
    needleBounds = getLocalBounds();
    shown = current();
    repaint();
}

void MeterNeedle::timerCallback()
{
    reductionLevel = finiteReduction (reductionLevel);
    peakReduction = finiteReduction (peakReduction);

    if (reductionLevel < peakReduction)
    {
        peakReduction = reductionLevel;
        peakHoldCount = 0;
    }
    else
    {
        ++peakHoldCount;

        if (peakHoldCount >= 350)
        {
            peakReduction = 0.0f;
            peakHoldCount = 0;
        }
        else if (peakHoldCount >= 45)
        {
            peakReduction = peakReduction * 0.95f;
        }
    }

    // The scale ends at -20 dB; what lies below is kept as -20, so the next
    // tick's peak hold starts from what is shown.
    reductionLevel = juce::jmax (reductionLevel, lowestReduction);
    peakReduction = juce::jmax (peakReduction, lowestReduction);

    // The editor stores new values without repainting; this tick shows them.
    refresh();
}

MeterNeedle::Shown MeterNeedle::current() const
{
    return { shownReduction (reductionLevel),
             shownReduction (peakReduction),
             needleColour,
             needleBounds };
}

juce::Rectangle<int> MeterNeedle::areaFor (float reduction, float peak) const
{
    const auto pivot = getPivot();
    const auto tip = tipFor (reduction);
    const auto shadowTip = tip + shadowOffsetFor (reduction);
    const auto peakTip = tipFor (peak);

    const auto left = juce::jmin (pivot.x, tip.x, juce::jmin (shadowTip.x, peakTip.x));
    const auto right = juce::jmax (pivot.x, tip.x, juce::jmax (shadowTip.x, peakTip.x));
    const auto top = juce::jmin (tip.y, shadowTip.y, peakTip.y);

    // Half the thickest line, the arrow heads' width and a pixel of
    // antialiasing on every side.
    constexpr float margin = 5.0f;
    return juce::Rectangle<float>::leftTopRightBottom (left - margin, top - margin, right + margin, pivot.y)
        .getSmallestIntegerContainer()
        .getIntersection (getLocalBounds());
}

void MeterNeedle::refresh()
{
    const auto now = current();
    const auto before = std::exchange (shown, now);

    if (now.colour != before.colour || now.bounds != before.bounds)
    {
        repaint();
        return;
    }

    if (exactlyEqual (now.reduction, before.reduction) && exactlyEqual (now.peak, before.peak))
        return;

    repaint (areaFor (before.reduction, before.peak).getUnion (areaFor (now.reduction, now.peak)));
}

float MeterNeedle::angleFor (float db)
{
    return (db + 20.0f) * sweep / 20.0f - leftmostAngle;
}

juce::Point<float> MeterNeedle::getPivot() const
{
    const float cx = (float) needleBounds.getX() + (float) needleBounds.getWidth() * 0.5f;
    const auto cy = (float) (needleBounds.getY() + needleBounds.getHeight());
    return { cx, cy + pivotDrop };
}

juce::Point<float> MeterNeedle::tipFor (float db) const
{
    const float cx = (float) needleBounds.getX() + (float) needleBounds.getWidth() * 0.5f;
    const auto cy = (float) (needleBounds.getY() + needleBounds.getHeight());
    const float radius = (float) needleBounds.getHeight() * 0.9f;
    const float angle = angleFor (db);

    // The swing is flatter than a circle: full radius sideways, 0.8 upwards.
    const float x = cx + radius * std::sin (angle);
    const auto y = (float) ((double) cy - 0.8 * (double) (radius * std::cos (angle)));
    return { x, y };
}

juce::Point<float> MeterNeedle::shadowOffsetFor (float db)
{
    const float dx = (db + 20.0f) * 6.0f / 20.0f - 3.0f;
    const float dy = -((db + 20.0f) * 4.0f / 20.0f - 2.0f);
    return { dx, dy };
}

void MeterNeedle::paint (juce::Graphics& g)
{
    const auto reduction = shownReduction (reductionLevel);
    const auto peak = shownReduction (peakReduction);

    const auto pivot = getPivot();
    const auto tip = tipFor (reduction);

    g.setColour (Palette::black().withAlpha ((juce::uint8) 0x33));
    g.drawArrow ({ pivot, tip + shadowOffsetFor (reduction) }, 3.0f, 3.0f, 3.0f);

    g.setColour (Palette::black().withAlpha ((juce::uint8) 0x1a));
    g.drawArrow ({ pivot, tipFor (peak) }, 2.0f, 3.0f, 3.0f);

    g.setColour (needleColour);
    g.drawArrow ({ pivot, tip }, 2.0f, 3.0f, 3.0f);
}
