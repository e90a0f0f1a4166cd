/*
 * Checks FrequencyVisualizer: its default axes, colours and values, the static mappings from
 * frequency and level to pixels and back, the lines stored by refresh(), and what painting draws.
 * PaintedDisplay puts the crossovers at the axis ends, the levels on the floor and the thresholds
 * at -30 dB. Its paint() calls refresh() before rendering, because painting alone stores no lines.
 * Several tests set the drawing mappings beside the drag mappings, which differ by a few pixels or
 * hertz, and probe rendered pixels for lines, band tints and clipped corners.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/FrequencyVisualizer.h"

#include <cmath>

namespace
{
struct PaintedDisplay
{
    explicit PaintedDisplay (int w = 784, int h = 142)
    {
        display.setBounds (0, 0, w, h);
        // 20 Hz and 20 kHz put the crossover lines at the two ends of the axis, x = 5 and x = w -
        // 5.
        display.lowCrossoverFrequency = 20.0f;
        display.highCrossoverFrequency = 20000.0f;
        for (auto& level : display.bandLevels)
            level = -60.0f;
        for (auto& threshold : display.thresholds)
            threshold = -30.0f;
    }

    /** As the editor shows new values: refresh (which stores the lines), then paint. */
    juce::Image paint()
    {
        display.refresh();
        return widgettest::render (display);
    }

    FrequencyVisualizer display;
};
} // namespace

TEST (WidgetFrequencyVisualizer, ConstructedWithAxesAndColours)
{
    FrequencyVisualizer display;
    // The frequency axis is logarithmic from 20 Hz to 20 kHz, so positions come from where log f
    // falls between these two logs.
    EXPECT_FLOAT_EQ (display.minLogFrequency, std::log (20.0f));
    EXPECT_FLOAT_EQ (display.maxLogFrequency, std::log (20000.0f));
    EXPECT_EQ (display.bandColours[0], juce::Colour (0xff9f545b));
    EXPECT_EQ (display.bandColours[1], juce::Colour (0xff5799ef));
    EXPECT_EQ (display.bandColours[2], juce::Colour (0xff38c25a));
    // Crossovers, levels and stored lines all start at zero until the owner sets them and calls
    // refresh().
    EXPECT_EQ (display.lowCrossoverFrequency, 0.0f);
    EXPECT_EQ (display.bandLevels[2], 0.0f);
    EXPECT_TRUE (display.lowCrossoverLine.getStart().isOrigin() && display.lowCrossoverLine.getEnd().isOrigin());

    // Painting draws the values but stores nothing: the lines come from refresh().
    display.setBounds (0, 0, 600, 142);
    display.lowCrossoverFrequency = 200.0f;
    widgettest::render (display);
    EXPECT_TRUE (display.lowCrossoverLine.getStart().isOrigin());
    display.refresh();
    // refresh() then places the line at the mapped x for the current width.
    EXPECT_NEAR (display.lowCrossoverLine.getStartX(), FrequencyVisualizer::lowCrossoverToX (200.0f, 600), 1.0e-4f);
}

TEST (WidgetFrequencyVisualizer, CrossoverLinesAtTheEndsOfTheAxis)
{
    for (const int w : { 600, 784, 588 })
    {
        SCOPED_TRACE (w);
        PaintedDisplay p (w, 142);
        p.paint();

        const auto fw = (float) w;
        // The low line's axis starts at 5 and the high line's ends at w - 5. Vertically both span
        // from 1 to h - 1, one pixel in from each edge.
        EXPECT_NEAR (p.display.lowCrossoverLine.getStartX(), 5.0f, 1.0e-3f);
        EXPECT_NEAR (p.display.highCrossoverLine.getStartX(), fw - 5.0f, 1.0e-3f);
        EXPECT_EQ (p.display.lowCrossoverLine.getStartY(), 1.0f);
        EXPECT_EQ (p.display.lowCrossoverLine.getEndY(), 141.0f);
        EXPECT_TRUE (p.display.lowCrossoverLine.isVertical());
        EXPECT_TRUE (p.display.highCrossoverLine.isVertical());
    }
}

TEST (WidgetFrequencyVisualizer, CrossoverAtOneKilohertz)
{
    const int w = 784;
    // share is (log 1000 - log 20) / (log 20000 - log 20), which reduces to log 50 / log 1000,
    // about 0.566.
    const float share = std::log (50.0f) / std::log (1000.0f); // about 57 %
    EXPECT_NEAR (share, 0.566f, 1.0e-3f);
    // Both crossovers use a span of w - 13, with offsets 5 and 8, so at equal frequency the high
    // line sits 3 pixels right of the low one. At w = 784, 1000 Hz gives about 441.6 for the low
    // line and 444.6 for the high line.
    EXPECT_NEAR (FrequencyVisualizer::lowCrossoverToX (1000.0f, w), 5.0f + share * (float) (w - 13), 1.0e-3f);
    EXPECT_NEAR (FrequencyVisualizer::highCrossoverToX (1000.0f, w), 8.0f + share * (float) (w - 13), 1.0e-3f);

    // The labels use the full width, so the 1000 Hz label is not centred on
    // a crossover drawn at exactly 1000 Hz.
    EXPECT_NEAR (FrequencyVisualizer::labelFrequencyToX (1000.0f, w), share * (float) w, 1.0e-3f);
}

TEST (WidgetFrequencyVisualizer, LevelAxis)
{
    const int h = 142;
    // levelToY is linear over 66 dB, from -60 at the bottom to +6 at the top, so 0 dB lands at
    // about 12.9.
    EXPECT_FLOAT_EQ (FrequencyVisualizer::levelToY (-60.0f, h), 142.0f);
    EXPECT_FLOAT_EQ (FrequencyVisualizer::levelToY (6.0f, h), 0.0f);
    EXPECT_NEAR (FrequencyVisualizer::levelToY (0.0f, h), 142.0f - 60.0f * 142.0f / 66.0f, 1.0e-4f);
}

TEST (WidgetFrequencyVisualizer, ThresholdLinesFollowThresholdsAndCrossovers)
{
    PaintedDisplay p;
    p.display.lowCrossoverFrequency = 500.0f;
    p.display.highCrossoverFrequency = 2000.0f;
    p.display.thresholds[0] = 0.0f;
    p.display.thresholds[1] = -60.0f;
    p.display.thresholds[2] = -30.0f;
    p.paint();

    const int w = 784, h = 142;
    const float xLow = FrequencyVisualizer::lowCrossoverToX (500.0f, w);
    const float xHigh = FrequencyVisualizer::highCrossoverToX (2000.0f, w);
    ASSERT_NEAR (p.display.lowCrossoverLine.getStartX(), xLow, 1.0e-4f);
    ASSERT_NEAR (p.display.highCrossoverLine.getStartX(), xHigh, 1.0e-4f);

    const float zeroY = FrequencyVisualizer::levelToY (0.0f, h);
    // Each threshold line spans its band at its threshold's y and stops one pixel short of the
    // crossover lines. The low line starts at x = 0 and the high line runs to the right edge.
    EXPECT_EQ (p.display.lowThresholdLine, juce::Line<float> (0.0f, zeroY, xLow - 1.0f, zeroY));
    // A -60 dB threshold lies on the bottom edge, y = 142.
    EXPECT_EQ (p.display.midThresholdLine, juce::Line<float> (xLow + 1.0f, 142.0f, xHigh - 1.0f, 142.0f));
    const float y30 = FrequencyVisualizer::levelToY (-30.0f, h);
    EXPECT_EQ (p.display.highThresholdLine, juce::Line<float> (xHigh + 1.0f, y30, (float) w, y30));
}

TEST (WidgetFrequencyVisualizer, DrawsCrossoverLinesAndBandAreas)
{
    PaintedDisplay p;
    p.display.bandLevels[1] = 0.0f; // mid band area up to the 0 dB line
    auto image = p.paint();

    // A row clear of the level labels (which start at each tick's y).
    const int probeY = ((int) FrequencyVisualizer::levelToY (0.0f, 142) + 13 + (int) FrequencyVisualizer::levelToY (-10.0f, 142)) / 2;
    // Pixels 4 and 5 cover the low line at x = 5, and 778 is next to the high line at 779. x = 10
    // is plain background.
    EXPECT_GT (widgettest::brightness (image.getPixelAt (4, probeY)), 200);
    EXPECT_GT (widgettest::brightness (image.getPixelAt (5, probeY)), 200);
    EXPECT_GT (widgettest::brightness (image.getPixelAt (778, probeY)), 200);
    EXPECT_LT (widgettest::brightness (image.getPixelAt (10, probeY)), 0x40);

    // The mid area is tinted blue below its level and not above it.
    const auto inside = image.getPixelAt (392, 60);
    EXPECT_GT (inside.getBlue(), inside.getRed() + 8);
    const auto above = image.getPixelAt (392, 6);
    EXPECT_EQ (above.getBlue(), above.getRed());

    // Rounded corners are clipped away.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (WidgetFrequencyVisualizer, UnsetCrossoversDoNotBreakPainting)
{
    FrequencyVisualizer display;
    // A display never given crossovers holds 0 Hz, which is below the 20 Hz start of the axis;
    // painting it must still leave finite line positions.
    display.setBounds (0, 0, 300, 100);
    widgettest::render (display);
    EXPECT_TRUE (std::isfinite (display.lowCrossoverLine.getStartX()));
    EXPECT_TRUE (std::isfinite (display.highCrossoverLine.getStartX()));
}

//==============================================================================
TEST (WidgetFrequencyVisualizer, DragMappingsJumpALittleAtTheFirstDrag)
{
    const int w = 600;
    const float lowX = FrequencyVisualizer::lowCrossoverToX (500.0f, w);
    const float highX = FrequencyVisualizer::highCrossoverToX (2000.0f, w);

    // Mapping a drawn x back through the drag mapping lands a few hertz off, so the value shifts
    // slightly when a drag starts.
    EXPECT_NEAR (FrequencyVisualizer::lowCrossoverDragFrequency (lowX, w), 486.3f, 0.5f);
    EXPECT_NEAR (FrequencyVisualizer::highCrossoverDragFrequency (highX, w), 2047.0f, 1.0f);

    // The low drag mapping spans x from 2.5 to w and the high one from 0 to w - 4, not the 5 to w
    // - 5 that the lines are drawn over.
    EXPECT_NEAR (FrequencyVisualizer::lowCrossoverDragFrequency (2.5f, w), 20.0f, 1.0e-3f);
    EXPECT_NEAR (FrequencyVisualizer::lowCrossoverDragFrequency ((float) w, w), 20000.0f, 0.05f);
    EXPECT_NEAR (FrequencyVisualizer::highCrossoverDragFrequency (0.0f, w), 20.0f, 1.0e-3f);
    EXPECT_NEAR (FrequencyVisualizer::highCrossoverDragFrequency ((float) (w - 4), w), 20000.0f, 0.05f);
}

TEST (WidgetFrequencyVisualizer, ThresholdDragMapping)
{
    const int h = 142; // 0 dB at y = 14
    // The drag scale is 128 pixels for 60 dB, from y = 14 down to 142, so y = 78 reads -30.
    // levelToY instead puts 0 dB near 12.9.
    EXPECT_FLOAT_EQ (FrequencyVisualizer::thresholdDragLevel (14.0f, h), 0.0f);
    EXPECT_FLOAT_EQ (FrequencyVisualizer::thresholdDragLevel (142.0f, h), -60.0f);
    EXPECT_FLOAT_EQ (FrequencyVisualizer::thresholdDragLevel (78.0f, h), -30.0f);
    EXPECT_GT (FrequencyVisualizer::thresholdDragLevel (0.0f, h), 0.0f); // the slider clamps it
    // Positions past the ends are not clamped here.
    EXPECT_LT (FrequencyVisualizer::thresholdDragLevel (200.0f, h), -60.0f);
}
