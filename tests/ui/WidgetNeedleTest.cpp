/*
 * Tests pin down how MeterNeedle maps a gain reduction in dB to an angle, a tip point and a shadow
 * offset, and how its timerCallback clamps the level, holds the peak and then decays it. Further
 * tests check that VUMeterBG stacks a background picture, the needle and a glass picture, lays
 * them out, dims them and copes with missing pictures. The needle tests follow one order of calls:
 * set reductionLevel, then call timerCallback, then read peakReduction and peakHoldCount. Drawing
 * reads these values but does not store anything.
 */
#include "WidgetTestSupport.h"
#include "support/ImageHash.h"

#include "ui/widgets/MeterNeedle.h"
#include "ui/widgets/VUMeterBG.h"

#include <cmath>
#include <limits>

using widgettest::coloursNear;

TEST (WidgetMeterNeedle, AnglesSpanTheScale)
{
    // The ends of the scale are opposite in sign. 0 dB gives 0.65 and -20 dB gives about -0.628,
    // so more reduction swings the needle the other way.
    EXPECT_NEAR (MeterNeedle::angleFor (0.0f), 0.65f, 1.0e-6f);
    EXPECT_NEAR (MeterNeedle::angleFor (-20.0f), -0.62831855f, 1.0e-6f);
}

TEST (WidgetMeterNeedle, TipPositionsInAFullSizeNeedle)
{
    MeterNeedle needle;
    needle.setBounds (0, 0, 184, 122);
    ASSERT_EQ (needle.needleBounds, juce::Rectangle<int> (0, 0, 184, 122));
    // With 184 x 122 bounds the pivot sits at the horizontal centre (x 92) and 50 pixels below the
    // bottom edge (y 172). Only the outer part of the needle falls inside the component.
    EXPECT_EQ (needle.getPivot(), juce::Point<float> (92.0f, 172.0f));

    const struct
    {
        float db, x, y;
    } cases[] = { { 0.0f, 158.45f, 52.07f }, { -10.0f, 93.19f, 34.17f }, { -20.0f, 27.46f, 50.94f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.db);
        const auto tip = needle.tipFor (c.db);
        EXPECT_NEAR (tip.x, c.x, 0.01f);
        EXPECT_NEAR (tip.y, c.y, 0.01f);
    }
}

TEST (WidgetMeterNeedle, ShadowOffsets)
{
    // At -10 dB there is no shadow offset. Toward either end of the scale the offset grows to 3
    // pixels across and 2 vertically, with opposite signs at 0 and -20 dB.
    EXPECT_EQ (MeterNeedle::shadowOffsetFor (-20.0f), juce::Point<float> (-3.0f, 2.0f));
    EXPECT_EQ (MeterNeedle::shadowOffsetFor (-10.0f), juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (MeterNeedle::shadowOffsetFor (0.0f), juce::Point<float> (3.0f, -2.0f));
}

TEST (WidgetMeterNeedle, DrawsClampedToTheScaleAndTheTickStoresTheClampedValues)
{
    MeterNeedle needle;
    needle.setBounds (0, 0, 184, 122);
    // Both values lie past the -20 dB end of the scale. Painting must clamp them only for drawing,
    // and only the tick writes the clamped -20 back.
    needle.reductionLevel = -30.0f;
    needle.peakReduction = -25.0f;

    // Painting changes nothing; the needle's tick keeps what it shows.
    const auto image = widgettest::render (needle);
    EXPECT_EQ (needle.reductionLevel, -30.0f);
    EXPECT_EQ (needle.peakReduction, -25.0f);
    needle.timerCallback();
    EXPECT_EQ (needle.reductionLevel, -20.0f);
    EXPECT_EQ (needle.peakReduction, -20.0f);

    // Drawn where -20 dB points: the needle colour near the left tip, none
    // near where 0 dB would point.
    const auto pivot = needle.getPivot();
    // The test points lie 90% of the way from the pivot to the tip, so they fall on the drawn
    // shaft rather than at its very end.
    auto nearTip = [&] (float db)
    { return pivot + (needle.tipFor (db) - pivot) * 0.9f; };
    const auto left = nearTip (-20.0f).roundToInt();
    const auto right = nearTip (0.0f).roundToInt();

    auto hasNeedleColour = [&] (juce::Point<int> p)
    {
        // Searching a 3 x 3 patch with a tolerance of 12 per channel means antialiasing and
        // rounding cannot make a thin line go unseen.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (coloursNear (image.getPixelAt (p.x + dx, p.y + dy), juce::Colour (0xffba5353), 12))
                    return true;
        return false;
    };

    EXPECT_TRUE (hasNeedleColour (left));
    EXPECT_FALSE (hasNeedleColour (right));
}

TEST (WidgetMeterNeedle, PeakHoldDecayAndReset)
{
    MeterNeedle needle;
    needle.reductionLevel = -6.0f;
    // The first tick takes -6 as the held peak, and the level then returns to 0.
    needle.timerCallback();
    ASSERT_EQ (needle.peakReduction, -6.0f);
    needle.reductionLevel = 0.0f;

    // For 44 ticks after the peak is set, the peak stays exactly where it was.
    for (int tick = 1; tick <= 44; ++tick)
    {
        needle.timerCallback();
        ASSERT_EQ (needle.peakReduction, -6.0f) << tick;
    }

    needle.timerCallback(); // tick 45
    // From tick 45 the held peak shrinks by a factor of 0.95 per tick: -6 × 0.95 = -5.7, then -5.7
    // × 0.95 = -5.415.
    EXPECT_NEAR (needle.peakReduction, -5.7f, 1.0e-5f);
    needle.timerCallback(); // tick 46
    EXPECT_NEAR (needle.peakReduction, -5.415f, 1.0e-5f);

    for (int tick = 47; tick < 350; ++tick)
        needle.timerCallback();
    EXPECT_LT (needle.peakReduction, 0.0f);

    // The decay stays below 0 up to tick 349 and reaches exactly 0 at tick 350, when the hold
    // counter is also back at 0.
    needle.timerCallback(); // tick 350
    EXPECT_EQ (needle.peakReduction, 0.0f);
    EXPECT_EQ (needle.peakHoldCount, 0);
}

TEST (WidgetMeterNeedle, DeeperReductionRestartsTheHold)
{
    MeterNeedle needle;
    needle.reductionLevel = -3.0f;
    needle.timerCallback();
    for (int tick = 0; tick < 50; ++tick)
        needle.timerCallback();

    // After 51 ticks at -3 the hold has run out and the peak is decaying. A deeper -8 replaces it
    // at once and restarts the hold count from 0.
    needle.reductionLevel = -8.0f;
    needle.timerCallback();
    EXPECT_EQ (needle.peakReduction, -8.0f);
    EXPECT_EQ (needle.peakHoldCount, 0);
}

TEST (WidgetMeterNeedle, NonFiniteReductionsHoldNoNonFinitePeak)
{
    // NaN (or +inf) shows as no reduction, -inf as the scale's end: the needle
    // and its held peak then behave exactly as for those values.
    const struct
    {
        float value, shown;
    } cases[] = { { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                  { -std::numeric_limits<float>::infinity(), -20.0f },
                  { std::numeric_limits<float>::infinity(), 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // The reference gets the finite value that the non-finite one should act as. Both start
        // with the same -6 peak, so their hold and decay states match from the start.
        MeterNeedle needle, reference;
        for (auto* n : { &needle, &reference })
        {
            n->setBounds (0, 0, 184, 122);
            n->reductionLevel = -6.0f;
            n->timerCallback();
        }

        // Drawn before the needle's own tick has seen the value: it looks
        // exactly like the value it stands for.
        needle.reductionLevel = c.value;
        reference.reductionLevel = c.shown;
        EXPECT_EQ (imageHash (widgettest::render (needle)), imageHash (widgettest::render (reference)));

        // Peak and hold counter must match on every tick, including after both switch to -3
        // following the third tick. This shows the non-finite phase left no state that changes the
        // later hold.
        for (int tick = 0; tick < 400; ++tick)
        {
            needle.timerCallback();
            reference.timerCallback();
            ASSERT_EQ (needle.peakReduction, reference.peakReduction) << tick;
            ASSERT_EQ (needle.peakHoldCount, reference.peakHoldCount) << tick;

            if (tick == 2)
                needle.reductionLevel = reference.reductionLevel = -3.0f;
        }
    }
}

//==============================================================================
namespace
{
juce::Rectangle<float> placedBounds (const juce::Drawable& d)
{
    return d.getDrawableBounds().transformedBy (d.getTransform());
}

void expectRectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    SCOPED_TRACE (actual.toString().toStdString());
    EXPECT_NEAR (actual.getX(), expected.getX(), 0.01f);
    EXPECT_NEAR (actual.getY(), expected.getY(), 0.01f);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 0.01f);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 0.01f);
}
} // namespace

TEST (WidgetVUMeterBG, StacksPictureNeedleAndGlass)
{
    VUMeterBG meter (widgettest::makePicture (juce::Colours::red), widgettest::makePicture (juce::Colours::white.withAlpha (0.2f)));

    // Child order is paint order: the picture at the back, the needle in the middle and the glass
    // on top.
    ASSERT_EQ (meter.getNumChildComponents(), 3);
    EXPECT_EQ (meter.getChildComponent (0), meter.bandPicture.get());
    EXPECT_EQ (meter.getChildComponent (1), &meter.needle);
    EXPECT_EQ (meter.getChildComponent (2), meter.glass.get());
    EXPECT_EQ (meter.needle.needleColour, juce::Colour (0xffba5353));
}

TEST (WidgetVUMeterBG, LayoutAtFullPanelSize)
{
    VUMeterBG meter (widgettest::makePicture (juce::Colours::red), widgettest::makePicture (juce::Colours::white.withAlpha (0.2f)));
    meter.setBounds (0, 0, 188, 126);

    // At 188 x 126 the needle gets a 2-pixel inset on every side.
    EXPECT_EQ (meter.needle.getBounds(), juce::Rectangle<int> (2, 2, 184, 122));

    // 188 x 125 pictures keep their aspect ratio: fitted by height, centred across.
    const float glassScale = 122.0f / 125.0f;
    // Scale 122 / 125 = 0.976 makes the glass about 183.5 wide, which leaves about 0.25 on each
    // side within the needle's 184.
    expectRectNear (placedBounds (*meter.glass), { 2.0f + (184.0f - 188.0f * glassScale) / 2.0f, 2.0f, 188.0f * glassScale, 122.0f });

    const float pictureScale = 120.0f / 125.0f;
    // The picture fits a box one pixel further in, at (3, 3, 182, 120). Scale 0.96 makes it about
    // 180.5 wide, starting at x ≈ 3.76.
    expectRectNear (placedBounds (*meter.bandPicture), { 3.0f + (182.0f - 188.0f * pictureScale) / 2.0f, 3.0f, 188.0f * pictureScale, 120.0f });
}

TEST (WidgetVUMeterBG, SetActiveDimsPicturesAndNeedle)
{
    VUMeterBG meter (widgettest::makePicture (juce::Colours::red), widgettest::makePicture (juce::Colours::white.withAlpha (0.2f)));

    // When inactive, both pictures' alpha drops to about a half and the needle switches to a
    // darker colour. Active restores alpha 1 and the default colour.
    meter.setActive (false);
    EXPECT_NEAR (meter.bandPicture->getAlpha(), 0.5f, 1.0f / 255.0f); // stored as a byte
    EXPECT_NEAR (meter.glass->getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_EQ (meter.needle.needleColour, juce::Colour (0xff713333));

    meter.setActive (true);
    EXPECT_EQ (meter.bandPicture->getAlpha(), 1.0f);
    EXPECT_EQ (meter.glass->getAlpha(), 1.0f);
    EXPECT_EQ (meter.needle.needleColour, juce::Colour (0xffba5353));
}

TEST (WidgetVUMeterBG, MissingPicturesAreLeftOut)
{
    // With both pictures null only the needle is a child, and layout and setActive still work on
    // the needle alone.
    VUMeterBG meter (nullptr, nullptr);
    EXPECT_EQ (meter.getNumChildComponents(), 1);
    meter.setBounds (0, 0, 188, 126);
    meter.setActive (false); // must not touch the absent pictures
    EXPECT_EQ (meter.needle.needleColour, juce::Colour (0xff713333));
    EXPECT_EQ (meter.needle.getBounds(), juce::Rectangle<int> (2, 2, 184, 122));
}

TEST (WidgetVUMeterBG, TinySizesKeepTheLastFit)
{
    VUMeterBG meter (widgettest::makePicture (juce::Colours::red), widgettest::makePicture (juce::Colours::white));
    meter.setBounds (0, 0, 5, 5); // picture area empty, glass area 1 x 1
    // At 5 x 5 the picture area has no size, so no fit is applied and the transform stays the
    // identity. The needle still gets its 2-pixel inset, leaving 1 x 1.
    EXPECT_TRUE (meter.bandPicture->getTransform().isIdentity());
    EXPECT_EQ (meter.needle.getBounds(), juce::Rectangle<int> (2, 2, 1, 1));
}

TEST (WidgetVUMeterBG, EmbeddedGlassWhenBuiltIn)
{
    auto glass = VUMeterBG::createGlass();

    // createGlass can return null in a build without embedded pictures, and the test then skips
    // rather than fails. Otherwise the glass must be 188 x 125, the size the layout test assumes.
    if (glass == nullptr)
        GTEST_SKIP() << "no embedded pictures in this build";

    const auto bounds = glass->getDrawableBounds();
    EXPECT_NEAR (bounds.getWidth(), 188.0f, 0.5f);
    EXPECT_NEAR (bounds.getHeight(), 125.0f, 0.5f);
}
