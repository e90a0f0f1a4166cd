/*
 * Checks how presses on a FrequencyVisualizer become drag targets, and how dragged positions
 * become values, through the free functions of BandDisplayDrag. Each test builds a shown 600 x 142
 * display whose lines were stored by refresh(), then asks findGrabTarget which line a point grabs.
 * The tests fix the grab distances, which line wins where lines overlap, and that points outside
 * the bounds grab nothing. Further tests pin dragValueFor's mappings, the pushing and swapping
 * done by clampCrossovers, and the range that shouldSnapToZero accepts.
 */
#include "WidgetTestSupport.h"

#include "ui/BandDisplayDrag.h"

using BandDisplayDrag::Target;

namespace
{
/** A shown 600 x 142 display: the lines exist only after a refresh. */
struct Display
{
    Display (float low, float high, float lowT = -60.0f, float midT = -60.0f, float highT = -60.0f)
    {
        // The size is set before refresh() because refresh() places the stored lines from the
        // current width and height.
        display.setBounds (0, 0, 600, 142);
        display.lowCrossoverFrequency = low;
        display.highCrossoverFrequency = high;
        display.thresholds[0] = lowT;
        display.thresholds[1] = midT;
        display.thresholds[2] = highT;
        display.refresh();
        widgettest::render (display);
    }

    // Points are in the display's own coordinates, since it sits at the origin.
    Target pressAt (float x, float y) const { return BandDisplayDrag::findGrabTarget (display, { x, y }); }

    FrequencyVisualizer display;
};
} // namespace

TEST (WidgetBandDisplayDrag, CrossoverGrabDistance)
{
    // At 20 Hz the low line is at the very start of its axis.
    const Display d (20.0f, 20000.0f); // low line exactly at x = 5
    ASSERT_EQ (d.display.lowCrossoverLine.getStartX(), 5.0f);

    // The crossover reach is under 5 pixels on either side: x = 9 and x = 1 are 4 away and grab,
    // while x = 10 and x = 0 are 5 away and miss.
    EXPECT_EQ (d.pressAt (9.0f, 40.0f), Target::lowCrossover);
    EXPECT_EQ (d.pressAt (1.0f, 40.0f), Target::lowCrossover);
    EXPECT_EQ (d.pressAt (10.0f, 40.0f), Target::none);
    EXPECT_EQ (d.pressAt (0.0f, 40.0f), Target::none);

    const float highX = d.display.highCrossoverLine.getStartX();
    // The high line has the same reach: 4 pixels to its left grabs, 5.5 misses.
    EXPECT_EQ (d.pressAt (highX - 4.0f, 40.0f), Target::highCrossover);
    EXPECT_EQ (d.pressAt (highX - 5.5f, 40.0f), Target::none);
}

TEST (WidgetBandDisplayDrag, ThresholdGrabDistance)
{
    const Display d (500.0f, 2000.0f); // thresholds on the bottom edge, y = 142
    // midX lies between the two crossovers, over the mid threshold line and out of reach of both
    // crossovers.
    const float midX = (d.display.lowCrossoverLine.getStartX() + d.display.highCrossoverLine.getStartX()) / 2.0f;

    // Thresholds reach further than crossovers: y = 133 is 9 pixels above the line and grabs,
    // while y = 132 is 10 away and misses.
    EXPECT_EQ (d.pressAt (midX, 133.0f), Target::midThreshold);
    EXPECT_EQ (d.pressAt (midX, 132.0f), Target::none);
    // Which threshold is grabbed follows x: left of the low crossover is the low band, right of
    // the high crossover is the high band.
    EXPECT_EQ (d.pressAt (100.0f, 135.0f), Target::lowThreshold);
    EXPECT_EQ (d.pressAt (500.0f, 135.0f), Target::highThreshold);
}

TEST (WidgetBandDisplayDrag, PriorityWhereLinesMeet)
{
    // Crossover over threshold: press where the low crossover meets the low threshold.
    const Display d (500.0f, 2000.0f, -30.0f, -30.0f, -30.0f);
    const float xLow = d.display.lowCrossoverLine.getStartX();
    const float y = d.display.lowThresholdLine.getStartY();
    // One pixel from the low crossover and on the threshold's y, both lines are in reach and the
    // crossover wins. Thirty pixels away, only the threshold, 3 pixels below, is in reach.
    EXPECT_EQ (d.pressAt (xLow - 1.0f, y), Target::lowCrossover);
    EXPECT_EQ (d.pressAt (xLow - 30.0f, y + 3.0f), Target::lowThreshold);

    // Low over high: both crossovers at 1000 Hz lie 3 pixels apart.
    const Display close (1000.0f, 1000.0f);
    const float between = (close.display.lowCrossoverLine.getStartX() + close.display.highCrossoverLine.getStartX()) / 2.0f;
    // Midway, 1.5 pixels from each line, the low line wins. Two pixels right of the high line, the
    // low line is 5 away and out of reach, so the high line is taken.
    EXPECT_EQ (close.pressAt (between, 50.0f), Target::lowCrossover);
    EXPECT_EQ (close.pressAt (close.display.highCrossoverLine.getStartX() + 2.0f, 50.0f), Target::highCrossover);
}

TEST (WidgetBandDisplayDrag, PressOutsideTheDisplayGrabsNothing)
{
    const Display d (20.0f, 20000.0f);
    // y = 142 lies just outside the display even though the -60 dB thresholds are drawn on it, and
    // x = 600 is one past the right edge.
    EXPECT_EQ (d.pressAt (5.0f, -1.0f), Target::none);
    EXPECT_EQ (d.pressAt (5.0f, 142.0f), Target::none);
    EXPECT_EQ (d.pressAt (-2.0f, 40.0f), Target::none);
    EXPECT_EQ (d.pressAt (600.0f, 40.0f), Target::none);

    // A display never refreshed has all lines at the origin.
    FrequencyVisualizer unpainted;
    unpainted.setBounds (0, 0, 600, 142);
    // Every line lies at (0, 0), so (3, 3) is within reach of both crossovers, and the low one
    // wins by the usual priority.
    EXPECT_EQ (BandDisplayDrag::findGrabTarget (unpainted, { 3.0f, 3.0f }), Target::lowCrossover);
}

TEST (WidgetBandDisplayDrag, DragValues)
{
    const int w = 600, h = 142;
    const juce::Point<float> onLowLine (FrequencyVisualizer::lowCrossoverToX (500.0f, w), 50.0f);
    const juce::Point<float> onHighLine (FrequencyVisualizer::highCrossoverToX (2000.0f, w), 50.0f);

    // dragValueFor does not exactly invert the drawn placement: 500 Hz drawn at its x reads back
    // as about 486 Hz, and 2000 Hz reads back as about 2047 Hz.
    EXPECT_NEAR (BandDisplayDrag::dragValueFor (Target::lowCrossover, onLowLine, w, h), 486.3, 0.5);
    EXPECT_NEAR (BandDisplayDrag::dragValueFor (Target::highCrossover, onHighLine, w, h), 2047.0, 1.0);
    // Threshold drags map y = 14 to 0 dB and the bottom edge to -60 dB.
    EXPECT_NEAR (BandDisplayDrag::dragValueFor (Target::midThreshold, { 300.0f, 14.0f }, w, h), 0.0, 1.0e-6);
    EXPECT_NEAR (BandDisplayDrag::dragValueFor (Target::highThreshold, { 300.0f, 142.0f }, w, h), -60.0, 1.0e-5);
}

TEST (WidgetBandDisplayDrag, ClampCrossovers)
{
    const struct
    {
        float low, high;
        bool draggingLow, draggingHigh;
        double expectedLow, expectedHigh;
    } cases[] = {
        { 1000.0f, 1050.0f, false, true, 945.0, 1050.0 },      // high dragged down pushes low to 90 %
        { 900.0f, 1050.0f, false, true, 900.0, 1050.0 },       // far enough apart
        { 1000.0f, 1050.0f, true, false, 1000.0, 1100.0 },     // low dragged up pushes high to 110 %
        { 1000.0f, 2000.0f, true, false, 1000.0, 2000.0 },     // far enough apart
        { 1000.0f, 1001.0f, false, false, 1000.0, 1001.0 },    // nothing dragged: may come close
        { 3000.0f, 1000.0f, false, false, 1000.0, 3000.0 },    // crossed: swapped
        { 19000.0f, 19500.0f, true, false, 19000.0, 20000.0 }, // the push stops at 20 kHz
        { 1000.0f, 1050.0f, true, true, 945.0, 1050.0 },       // the high line's rule comes first
        { 20.0f, 22.0f, false, true, 20.0, 22.0 },             // low pushed to 19.8 stays at 20
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.low) + " " + juce::String (c.high) + " " + juce::String ((int) c.draggingLow) + juce::String ((int) c.draggingHigh));
        // Only a dragged line pushes the other one, using the 90 % and 110 % ratios in the rows
        // above; a crossed pair is swapped whether or not anything is dragged.
        const auto result = BandDisplayDrag::clampCrossovers (c.low, c.high, c.draggingLow, c.draggingHigh);
        EXPECT_NEAR (result.low, c.expectedLow, 1.0e-9);
        EXPECT_NEAR (result.high, c.expectedHigh, 1.0e-9);
    }
}

TEST (WidgetBandDisplayDrag, SnapToZero)
{
    // Values strictly between -1 and 1 snap; plus or minus 1 and anything beyond do not.
    EXPECT_TRUE (BandDisplayDrag::shouldSnapToZero (0.8));
    EXPECT_TRUE (BandDisplayDrag::shouldSnapToZero (0.9));
    EXPECT_TRUE (BandDisplayDrag::shouldSnapToZero (-0.99));
    EXPECT_FALSE (BandDisplayDrag::shouldSnapToZero (-1.0));
    EXPECT_FALSE (BandDisplayDrag::shouldSnapToZero (1.0));
    EXPECT_FALSE (BandDisplayDrag::shouldSnapToZero (12.0));
}
