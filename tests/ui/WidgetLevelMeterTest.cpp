/*
 * Checks the meter widgets: LinearGainMeter, a bar with a held peak line;
 * LinearGainReductionMeter, a bar that hangs from the top; Meter, which lays out a reduction meter
 * and two bars and draws peak readouts and a scale; and SmallMeter, a framed single bar. Tests set
 * public fields directly and call timerCallback() by hand, so the peak hold advances one tick at a
 * time. They check child bounds after setBounds or setSize and render to images to probe pixel
 * colours. Meter hands its bar colour to the bars in setBarColour, while SmallMeter does so only
 * in setActive.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/LinearGainMeter.h"
#include "ui/widgets/LinearGainReductionMeter.h"
#include "ui/widgets/Meter.h"
#include "ui/widgets/SmallMeter.h"

#include <cmath>
#include <limits>

using widgettest::coloursNear;

//==============================================================================
TEST (WidgetLinearGainMeter, BarHeightFollowsLevelAndStopsAtFullHeight)
{
    Gui::LinearGainMeter bar;
    // A bar 408 pixels tall over a 60 dB range gives 6.8 pixels per dB.
    bar.setBounds (0, 0, 8, 408);

    const struct
    {
        float level, expectedHeight;
    } cases[] = { { 0.0f, 408.0f }, { -60.0f, 0.0f }, { 3.0f, 408.0f }, { -30.0f, 204.0f }, { -15.0f, 306.0f } };

    // Height rises linearly from -60 to 0 dB: -30 gives half, 204, and -15 gives three quarters,
    // 306. Levels above 0, such as +3, stop at the full 408.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        bar.level = c.level;
        EXPECT_NEAR (bar.getBarHeight(), c.expectedHeight, 1.0e-3f);
    }
}

TEST (WidgetLinearGainMeter, PaintsBarGradientBackgroundAndPeakLine)
{
    Gui::LinearGainMeter bar;
    bar.setBounds (0, 0, 10, 120);
    bar.barColour = juce::Colour (0xffa0e7e5);
    bar.backgroundColour = juce::Colour (0xff1a1a1a);
    bar.showPeak = true;
    bar.level = -30.0f;
    bar.peakLevel = -15.0f; // line top at (120 - 3) * 15 / 60 = 29.25

    const auto image = widgettest::render (bar);

    // The empty part is drawn in 0xff111111, not in the background colour set above.
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 10), juce::Colour (0xff111111), 0));  // empty part
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 119), juce::Colour (0xffafebe9), 2)); // lighter at the bottom
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 61), juce::Colour (0xff95cecc), 3));  // top of the bar, half way up the gradient
    // Row 31 lies inside the peak line, which runs from 29.25 to 32.25; row 34, below it, is empty
    // again.
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 31), juce::Colour (0xff58807f), 0));  // the peak line
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 34), juce::Colour (0xff111111), 0));  // below the 3-pixel line
    EXPECT_TRUE (bar.isOpaque());
}

TEST (WidgetLinearGainMeter, PeakIsHeldThenDecaysThenDropsToFloor)
{
    Gui::LinearGainMeter bar;
    bar.level = 0.0f;
    // One tick takes the current level as the peak and starts the hold count at 0.
    bar.timerCallback();
    ASSERT_EQ (bar.peakLevel, 0.0f);
    ASSERT_EQ (bar.peakHoldCount, 0);

    bar.level = -60.0f;

    // After the level drops, the peak is held for 59 ticks, with the count rising by one on each.
    for (int tick = 1; tick <= 59; ++tick)
    {
        bar.timerCallback();
        ASSERT_EQ (bar.peakLevel, 0.0f) << "tick " << tick;
        ASSERT_EQ (bar.peakHoldCount, tick);
    }

    // From tick 60 the peak falls by slightly shrinking steps: about 1.439, then 1.430, then 1.422
    // dB.
    const float expectedFirstDecays[] = { -1.439f, -2.869f, -4.291f };
    float previous = 0.0f;

    for (int tick = 60; tick <= 119; ++tick)
    {
        bar.timerCallback();
        SCOPED_TRACE (tick);

        if (tick < 63)
        {
            EXPECT_NEAR (bar.peakLevel, expectedFirstDecays[tick - 60], 1.0e-3f);
        }

        EXPECT_LT (bar.peakLevel, previous);
        EXPECT_GT (bar.peakLevel, -60.0f);
        previous = bar.peakLevel;
    }

    // After 60 ticks of decay the peak is still just above the floor, at about -59.63.
    EXPECT_NEAR (bar.peakLevel, -59.63f, 0.01f);

    // Tick 120 drops the peak to the -60 floor and clears the hold count.
    bar.timerCallback(); // tick 120
    EXPECT_EQ (bar.peakLevel, -60.0f);
    EXPECT_EQ (bar.peakHoldCount, 0);
}

TEST (WidgetLinearGainMeter, RisingLevelRestartsTheHold)
{
    Gui::LinearGainMeter bar;
    bar.level = -20.0f;
    bar.timerCallback();

    bar.level = -40.0f;
    for (int tick = 0; tick < 70; ++tick)
        bar.timerCallback();
    // Seventy ticks in, the 59-tick hold is over and the peak is decaying.
    ASSERT_LT (bar.peakLevel, -20.0f); // decaying by now

    bar.level = -10.0f;
    bar.timerCallback();
    // A level above the decaying peak becomes the new peak at once and restarts the count from 0.
    EXPECT_EQ (bar.peakLevel, -10.0f);
    EXPECT_EQ (bar.peakHoldCount, 0);

    // A level equal to the held peak does not restart the hold.
    bar.timerCallback();
    EXPECT_EQ (bar.peakHoldCount, 1);
}

TEST (WidgetLinearGainMeter, NonFiniteLevelsHoldNoNonFinitePeak)
{
    // NaN shows as the floor and an infinity as the loudest finite level: the
    // bar and its held peak then behave exactly as for those levels.
    constexpr auto loudest = std::numeric_limits<float>::max();
    const struct
    {
        float value, shown;
    } cases[] = { { std::numeric_limits<float>::quiet_NaN(), -60.0f },
                  { std::numeric_limits<float>::infinity(), loudest },
                  { -std::numeric_limits<float>::infinity(), -loudest } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // reference receives the finite level that each case should read as. Both start from a -20
        // dB peak, so the non-finite value meets a peak that is already held.
        Gui::LinearGainMeter bar, reference;
        for (auto* b : { &bar, &reference })
        {
            b->setBounds (0, 0, 8, 408);
            b->level = -20.0f;
            b->timerCallback();
        }

        bar.level = c.value;
        reference.level = c.shown;
        EXPECT_EQ (bar.getBarHeight(), reference.getBarHeight());

        // 200 ticks cover the hold and the whole decay. At tick 2 both drop to -30, so the peak
        // taken from the non-finite level must then hold and decay exactly like the finite one.
        for (int tick = 0; tick < 200; ++tick)
        {
            bar.timerCallback();
            reference.timerCallback();
            ASSERT_EQ (bar.peakLevel, reference.peakLevel) << tick;
            ASSERT_EQ (bar.getPeakLineY(), reference.getPeakLineY()) << tick;
            ASSERT_TRUE (std::isfinite (bar.peakLevel)) << tick;

            if (tick == 2)
                bar.level = reference.level = -30.0f;
        }
    }
}

//==============================================================================
TEST (WidgetLinearGainReductionMeter, PeakIsHeldDecaysAndResets)
{
    Gui::LinearGainReductionMeter meter;
    // Reduction is given as negative dB, here a 6 dB peak.
    meter.reductionLevel = -6.0f;
    meter.timerCallback();
    meter.reductionLevel = 0.0f;

    // The reduction peak is held through tick 119, much longer than the gain bar's 59 ticks.
    for (int tick = 1; tick < 120; ++tick)
    {
        meter.timerCallback();
        ASSERT_EQ (meter.peakReduction, -6.0f) << tick;
    }

    meter.timerCallback(); // tick 120
    // Tick 120 starts the decay, moving the peak 0.3 dB toward 0.
    EXPECT_NEAR (meter.peakReduction, -5.7f, 1.0e-5f);

    for (int tick = 121; tick < 350; ++tick)
        meter.timerCallback();
    EXPECT_LT (meter.peakReduction, 0.0f);

    // By tick 350 the peak reaches 0 and the hold count is cleared.
    meter.timerCallback(); // tick 350
    EXPECT_EQ (meter.peakReduction, 0.0f);
    EXPECT_EQ (meter.peakHoldCount, 0);
}

TEST (WidgetLinearGainReductionMeter, BarHangsFromTopAndDefaultPeakLineIsInvisible)
{
    Gui::LinearGainReductionMeter meter;
    meter.setBounds (0, 0, 10, 60);
    meter.backgroundColour = juce::Colour (0xff1a1a1a);
    meter.reductionLevel = -30.0f;
    meter.peakReduction = -45.0f; // thickness 0: no line

    const auto image = widgettest::render (meter);
    // Rows 2 and 28 lie inside the bar, which a -30 dB reduction fills down to about the middle of
    // this 60-pixel meter; rows 45 and 50 show the background.
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 2), juce::Colour (0xff9d4646), 0));
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 28), juce::Colour (0xff9d4646), 0));
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 45), juce::Colour (0xff1a1a1a), 0));
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 50), juce::Colour (0xff1a1a1a), 0));

    meter.peakLineThickness = 2.0f;
    const auto withLine = widgettest::render (meter);
    // With a thickness of 2, the peak line at -45 dB shows at row 45 in a darker red.
    EXPECT_TRUE (coloursNear (withLine.getPixelAt (5, 45), juce::Colour (0xff713333), 0));
}

//==============================================================================
TEST (WidgetMeter, PeakReadoutTexts)
{
    const struct
    {
        float peak;
        const char* text;
    } cases[] = { { -12.9f, "-12" }, { -0.4f, "0" }, { 0.0f, "0" }, { -3.7f, "-3" }, { -59.9f, "-59" }, { 0.1f, "Clip" }, { 12.0f, "Clip" }, { -60.0f, "inf" }, { -80.0f, "inf" } };

    // Readouts truncate toward zero. Anything above 0 reads "Clip", and -60 or lower reads "inf".
    for (const auto& c : cases)
        EXPECT_EQ (Gui::Meter::peakReadoutText (c.peak), juce::String (c.text)) << c.peak;
}

TEST (WidgetMeter, ResizedPlacesBarsAtFullEditorSize)
{
    Gui::Meter meter;
    meter.setBounds (0, 0, 100, 462);

    // At 100 x 462 the bars are 8 wide and 408 high, 32 pixels apart, with 3-pixel peak lines, and
    // the reduction meter gets empty bounds.
    EXPECT_EQ (meter.leftBar.getBounds(), juce::Rectangle<int> (30, 39, 8, 408));
    EXPECT_EQ (meter.rightBar.getBounds(), juce::Rectangle<int> (62, 39, 8, 408));
    EXPECT_EQ (meter.leftBar.peakLineThickness, 3.0f);
    EXPECT_EQ (meter.rightBar.peakLineThickness, 3.0f);
    EXPECT_TRUE (meter.reductionMeter.getBounds().isEmpty());
}

TEST (WidgetMeter, ResizedAtSmallestEditorSize)
{
    // 750 x 525 editor: the meter column is 75 x 348.
    Gui::Meter meter;
    meter.setBounds (0, 0, 75, 348);
    // X0 18, Y0 7, RW 39, RH 334, th 18, d 3, IW 33, IH 310, bw 6
    EXPECT_EQ (meter.leftBar.getBounds(), juce::Rectangle<int> (21, 28, 6, 310));
    EXPECT_EQ (meter.rightBar.getBounds(), juce::Rectangle<int> (48, 28, 6, 310));
    // The smaller layout uses 6-pixel bars and 2-pixel peak lines.
    EXPECT_EQ (meter.leftBar.peakLineThickness, 2.0f);
}

TEST (WidgetMeter, ConstructionAndSetters)
{
    Gui::Meter meter;
    // The children are added in this order: reduction meter, left bar, right bar.
    EXPECT_EQ (meter.getNumChildComponents(), 3);
    EXPECT_EQ (meter.getChildComponent (0), &meter.reductionMeter);
    EXPECT_EQ (meter.getChildComponent (1), &meter.leftBar);
    EXPECT_EQ (meter.getChildComponent (2), &meter.rightBar);
    EXPECT_EQ (meter.leftBar.barColour, juce::Colour (0x00000000)); // not passed on until setBarColour
    EXPECT_EQ (meter.barColour, juce::Colour (0xffa0e7e5));
    // The bar's starting peak reads "inf", so it lies at or below -60.
    EXPECT_EQ (Gui::Meter::peakReadoutText (meter.leftBar.peakLevel), "inf");

    meter.setBarColour (juce::Colour (0xff123456));
    EXPECT_EQ (meter.leftBar.barColour, juce::Colour (0xff123456));
    EXPECT_EQ (meter.rightBar.barColour, juce::Colour (0xff123456));

    // setLevels passes the left and right levels to the matching bars.
    meter.setLevels (-12.0f, -3.0f);
    EXPECT_EQ (meter.leftBar.level, -12.0f);
    EXPECT_EQ (meter.rightBar.level, -3.0f);
}

TEST (WidgetMeter, ScaleGlowsRedOnlyWhileClipping)
{
    Gui::Meter meter;
    meter.setBounds (0, 0, 100, 462);
    meter.backgroundColour = juce::Colour (0xff1a1a1a);
    meter.leftBar.backgroundColour = meter.rightBar.backgroundColour = juce::Colour (0xff1a1a1a);
    meter.setBarColour (juce::Colour (0xffa0e7e5));

    // Lower left corner of the scale strip, close to the gradient's far end.
    const juce::Point<int> probe (41, 445);

    // Without clipping, the probe is a grey with equal red, green and blue.
    const auto normal = widgettest::render (meter).getPixelAt (probe.x, probe.y);
    EXPECT_EQ (normal.getRed(), normal.getGreen());
    EXPECT_EQ (normal.getGreen(), normal.getBlue());
    EXPECT_GT (normal.getRed(), 0x10);

    // A left-bar peak above 0 dB is enough for isClipping() to be true.
    meter.leftBar.peakLevel = 0.1f;
    ASSERT_TRUE (meter.isClipping());
    const auto clipping = widgettest::render (meter).getPixelAt (probe.x, probe.y);
    EXPECT_GT (clipping.getRed(), clipping.getGreen() + 30);

    // Black sits at 0.5 normally and 0.8 while clipping: half way along the
    // diagonal the scale is black only in the first case.
    meter.leftBar.peakLevel = -60.0f;
    const auto midProbeNormal = widgettest::render (meter).getPixelAt (50, 245);
    meter.leftBar.peakLevel = 0.1f;
    const auto midProbeClipping = widgettest::render (meter).getPixelAt (50, 245);
    EXPECT_LT (widgettest::brightness (midProbeNormal), 3);
    EXPECT_GT (widgettest::brightness (midProbeClipping), 3);
}

TEST (WidgetMeter, ReadoutsAreDrawnAboveTheBars)
{
    Gui::Meter meter;
    meter.setBounds (0, 0, 100, 462);
    meter.backgroundColour = juce::Colour (0xff1a1a1a);
    // The left readout box sits above the left bar, whose top is at y = 39.
    const juce::Rectangle<int> leftReadout (25, 14, 20, 21);

    meter.leftBar.peakLevel = -60.0f; // "inf" in grey
    EXPECT_GT (widgettest::maxBrightness (widgettest::render (meter), leftReadout), 0x50);

    meter.leftBar.peakLevel = 0.5f; // "Clip" in light red
    const auto image = widgettest::render (meter);
    bool foundRed = false;
    for (int y = leftReadout.getY(); y < leftReadout.getBottom(); ++y)
        for (int x = leftReadout.getX(); x < leftReadout.getRight(); ++x)
        {
            auto c = image.getPixelAt (x, y);
            // Light red here means red above 0x80 and at least 0x30 over green.
            foundRed = foundRed || (c.getRed() > 0x80 && c.getRed() > c.getGreen() + 0x30);
        }
    EXPECT_TRUE (foundRed);
}

//==============================================================================
TEST (WidgetSmallMeter, BarMarginsComeFromTheWidth)
{
    Gui::SmallMeter meter;
    meter.setBounds (0, 0, 40, 100);
    // Both sizes fit margins of a quarter of the width across and a fifth of the width down,
    // rounded down: width 40 gives 10 and 8, and width 17 gives 4 and 3.
    EXPECT_EQ (meter.bar.getBounds(), juce::Rectangle<int> (10, 8, 20, 84));

    meter.setSize (17, 99);
    EXPECT_EQ (meter.bar.getBounds(), juce::Rectangle<int> (4, 3, 9, 93));

    EXPECT_TRUE (meter.bar.showPeak);
    // SmallMeter turns the peak line on, 2 pixels thick.
    EXPECT_EQ (meter.bar.peakLineThickness, 2.0f);
}

TEST (WidgetSmallMeter, ColoursAfterSetActive)
{
    const struct
    {
        juce::uint32 band, bar;
    } cases[] = { { 0xff9f545b, 0xff713c41 }, { 0xff5799ef, 0xff3e6daa }, { 0xff38c25a, 0xff288a40 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((juce::int64) c.band).toStdString());
        Gui::SmallMeter meter;

        // setBarColour stores a darker shade of the band colour but leaves the bar's own colour
        // unset.
        meter.setBarColour (juce::Colour (c.band));
        EXPECT_EQ (meter.barColour, juce::Colour (c.bar));
        EXPECT_EQ (meter.bar.barColour, juce::Colour (0x00000000)); // not yet passed on

        // setActive(false) passes the darker colour at alpha 0x80 and keeps the full colour for
        // later.
        meter.setActive (false);
        EXPECT_EQ (meter.bar.barColour, juce::Colour (c.bar).withAlpha ((juce::uint8) 0x80));
        EXPECT_EQ (meter.dimmedBarColour, juce::Colour (c.bar).withAlpha ((juce::uint8) 0x80));
        EXPECT_EQ (meter.barColour, juce::Colour (c.bar));

        // setActive(true) passes the full colour back to the bar.
        meter.setActive (true);
        EXPECT_EQ (meter.bar.barColour, juce::Colour (c.bar));
    }
}

TEST (WidgetSmallMeter, SetLevelReachesTheBar)
{
    Gui::SmallMeter meter;
    meter.setLevel (-17.5f);
    EXPECT_EQ (meter.bar.level, -17.5f);
}

TEST (WidgetSmallMeter, PaintsFrameAndBar)
{
    Gui::SmallMeter meter;
    meter.setBounds (0, 0, 17, 99);
    meter.bar.backgroundColour = juce::Colours::black;
    meter.setBarColour (juce::Colour (0xff9f545b));
    // The bar gets its colour only here, from setActive.
    meter.setActive (true);
    meter.setLevel (0.0f);

    const auto image = widgettest::render (meter);
    // Between frame and bar: the frame's gradient, 0xff171717 at the top to 0xff2a2a2a.
    EXPECT_TRUE (coloursNear (image.getPixelAt (2, 50), juce::Colour (0xff202020), 2));
    // Inside the full bar: the band colour family, red dominant.
    const auto inside = image.getPixelAt (8, 50);
    EXPECT_GT (inside.getRed(), inside.getGreen() + 20);
}
