/*
 * Turns presses and drags on the band display into slider values and keeps the two crossovers in
 * order. findGrabTarget hit-tests the press against the line segments that the FrequencyVisualizer
 * stored at its last paint, in a fixed priority. dragValueFor maps the drag position to Hz or dB
 * through the visualizer's static mappings, clampCrossovers orders and bounds the crossover pair
 * before painting, and shouldSnapToZero decides whether a gain sticks at 0 dB. The functions share
 * no state.
 */
#include "BandDisplayDrag.h"

namespace BandDisplayDrag
{
Target findGrabTarget (const FrequencyVisualizer& display, juce::Point<float> position)
{
    const auto w = (float) display.getWidth();
    const auto h = (float) display.getHeight();

    // Written as a negation so a NaN coordinate, which fails every comparison, also grabs nothing.
    if (! (position.x >= 0.0f && position.x < w && position.y >= 0.0f && position.y < h))
        return Target::none;

    // Distance to the nearest point of the line segment; the nearest point itself is discarded.
    auto distanceTo = [position] (const juce::Line<float>& line)
    {
        juce::Point<float> nearest;
        return line.getDistanceFromPoint (position, nearest);
    };

    // Each test returns at once, so where lines lie close the earlier line in this order wins the
    // press.
    if (distanceTo (display.lowCrossoverLine) < crossoverGrabDistance)
        return Target::lowCrossover;

    if (distanceTo (display.highCrossoverLine) < crossoverGrabDistance)
        return Target::highCrossover;

    if (distanceTo (display.lowThresholdLine) < thresholdGrabDistance)
        return Target::lowThreshold;

    if (distanceTo (display.midThresholdLine) < thresholdGrabDistance)
        return Target::midThreshold;

    if (distanceTo (display.highThresholdLine) < thresholdGrabDistance)
        return Target::highThreshold;

    return Target::none;
}

double dragValueFor (Target target, juce::Point<float> position, int w, int h)
{
    switch (target)
    {
        case Target::lowCrossover:
            return FrequencyVisualizer::lowCrossoverDragFrequency (position.x, w);
        case Target::highCrossover:
            return FrequencyVisualizer::highCrossoverDragFrequency (position.x, w);
        case Target::lowThreshold:
        case Target::midThreshold:
        case Target::highThreshold:
            // All three thresholds map the vertical position the same way; only which slider
            // receives the value differs.
            return FrequencyVisualizer::thresholdDragLevel (position.y, h);
        case Target::none:
            break;
    }

    // A drag with nothing grabbed yields 0.
    return 0.0;
}

Crossovers clampCrossovers (float lowFrequency, float highFrequency, bool draggingLowCrossover, bool draggingHighCrossover)
{
    auto low = (double) lowFrequency;
    auto high = (double) highFrequency;

    // The high line takes precedence when both flags are set.
    if (draggingHighCrossover)
    {
        // Keeps low at most 90 % of high: high 1000 and low 950 give limit 900, so low becomes
        // 900.
        const double limit = high - 0.1 * high;
        if (low >= limit)
            low = limit;
    }
    else if (draggingLowCrossover)
    {
        // Keeps high at least 110 % of low: low 1000 and high 1050 give limit 1100, so high
        // becomes 1100.
        const double limit = low * 0.1 + low;
        if (limit >= high)
            high = limit;
    }

    Crossovers result;
    // Bounds low at 20 Hz and high at 20 kHz and swaps a crossed pair: low 1000 and high 800 come
    // back as 800 and 1000.
    result.low = low < 20.0 ? 20.0 : (high < low ? high : low);
    result.high = low > high ? low : (high > 20000.0 ? 20000.0 : high);
    return result;
}

bool shouldSnapToZero (double db)
{
    // Both bounds are exclusive, so exactly -1 dB or 1 dB does not snap.
    return db > -1.0 && db < 1.0;
}
} // namespace BandDisplayDrag
