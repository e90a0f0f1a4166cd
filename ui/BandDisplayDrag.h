#pragma once

#include "ui/widgets/FrequencyVisualizer.h"

/** The editing rules of the band display, kept apart from the editor's mouse
    overrides so they can be exercised without a window or a processor.

    The editor's mouseDown asks findGrabTarget which line a press grabs,
    mouseDrag turns the drag position into a slider value with dragValueFor and
    snaps the gain knobs with shouldSnapToZero, and paint starts with
    clampCrossovers.
    */
namespace BandDisplayDrag
{
enum class Target
{
    none,
    lowCrossover,
    highCrossover,
    lowThreshold,
    midThreshold,
    highThreshold
};

/** A press closer than this to a crossover line grabs it. */
constexpr float crossoverGrabDistance = 5.0f;
/** A press closer than this to a threshold line grabs it. */
constexpr float thresholdGrabDistance = 10.0f;

/** The line a press at position (in the display's coordinates) grabs, using
    the lines of the display's last paint. Presses outside the display grab
    nothing. Crossovers win over thresholds, the low crossover over the high
    one, and thresholds go low, mid, high. */
Target findGrabTarget (const FrequencyVisualizer& display, juce::Point<float> position);

/** Value for the grabbed line's slider when dragged to position (display
    coordinates) on a display of size w x h: Hz for a crossover, dB for a
    threshold. Unclamped; the sliders clamp to their ranges. */
double dragValueFor (Target target, juce::Point<float> position, int w, int h);

/** The two crossovers in order, as shown and written back before each paint. */
struct Crossovers
{
    double low = 0.0;
    double high = 0.0;
};

/** Keeps the crossovers in order: while the high line is dragged the low
    crossover is pushed down to 90 % of the high one, while the low line is
    dragged the high crossover is pushed up to 110 % of the low one; with
    nothing dragged only crossed values are swapped. */
Crossovers clampCrossovers (float lowFrequency, float highFrequency, bool draggingLowCrossover, bool draggingHighCrossover);

/** True for gains that stick at 0 dB while dragged: strictly within 1 dB of it. */
bool shouldSnapToZero (double db);
} // namespace BandDisplayDrag
