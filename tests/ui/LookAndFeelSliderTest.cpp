#include "LookAndFeelTestSupport.h"

#include "ui/lookandfeel/GeneralSliderLAF.h"
#include "ui/lookandfeel/GlowingSliderLAF.h"
#include "ui/lookandfeel/InPlaceSliderLAF.h"
#include "ui/lookandfeel/TahomaFont.h"

#include <cmath>

using LafTest::pixelNear;

namespace
{
constexpr float startAngle = 1.2f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.8f * juce::MathConstants<float>::pi;

const juce::Colour knobCanvas { 0xff404040 };
const juce::Colour defaultArc { 0xff6a9a98 };

/** A knob drawn the way the band panels and the editor draw theirs: a grey
    canvas (so that even black and faint shapes show), a slider of the given
    size with the threshold range, and the framework's default sweep. */
struct KnobFixture : ::testing::Test
{
    GeneralSliderLAF laf;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

    KnobFixture()
    {
        slider.setRange (-60.0, 0.0);
        laf.showValueRing = true;
    }

    juce::Image draw (int w, int h, float proportion)
    {
        slider.setSize (w, h);
        return LafTest::render (
            w,
            h,
            [&] (juce::Graphics& g)
            { laf.drawRotarySlider (g, 0, 0, w, h, proportion, startAngle, endAngle, slider); },
            knobCanvas);
    }

    /** The ring's track where nothing covers it: black at alpha 0x1a on the canvas. */
    static juce::Colour trackOnCanvas() { return knobCanvas.overlaidWith (juce::Colour (0x1a000000)); }
};

/** Every pixel of the ring band (radius 0.7 R to 0.77 R) of a 60 x 41 knob. */
bool ringHasColour (const juce::Image& image, juce::Colour colour)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto d = std::hypot ((float) x + 0.5f - 30.0f, (float) y + 0.5f - 20.5f);
            if (d > 13.0f && LafTest::near (image.getPixelAt (x, y), colour, 6))
                return true;
        }
    return false;
}
} // namespace

TEST_F (KnobFixture, RadiusOfA60By41KnobIsTwenty)
{
    // R = min(60 / 2, 41 / 2) = 20 about (30, 20.5): along row 20 the layers
    // lie at 8.7 (cap), 9.5 (groove), 11.4 (bevel), 12 (rim), then the ring
    // from 14 to 15.4.
    const auto image = draw (60, 41, 1.0f);
    LafTest::save (image, "knob-60x41-full", 8);

    EXPECT_TRUE (pixelNear (image, 30, 20, juce::Colour (0xff1e1e1e)));
    EXPECT_TRUE (pixelNear (image, 40, 20, juce::Colour (0xff5a5a5a), 4)); // bevel, halfway down its gradient
    EXPECT_TRUE (pixelNear (image, 19, 20, juce::Colour (0xff5a5a5a), 4));
    EXPECT_TRUE (pixelNear (image, 42, 20, knobCanvas, 0)); // between body and ring
    EXPECT_TRUE (pixelNear (image, 43, 20, knobCanvas, 0));
    EXPECT_TRUE (pixelNear (image, 44, 20, defaultArc, 3)); // ring at 3 o'clock
    EXPECT_TRUE (pixelNear (image, 15, 20, defaultArc, 3)); // ring at 9 o'clock
    EXPECT_TRUE (pixelNear (image, 46, 20, knobCanvas, 0)); // outside the ring
}

TEST_F (KnobFixture, ValueArcIsEmptyAtTheRangeStart)
{
    const auto image = draw (60, 41, 0.0f);
    LafTest::save (image, "knob-60x41-start", 8);

    EXPECT_FALSE (ringHasColour (image, defaultArc));
    EXPECT_TRUE (pixelNear (image, 44, 20, trackOnCanvas(), 2));
    EXPECT_TRUE (pixelNear (image, 15, 20, trackOnCanvas(), 2));

    // The pointer dot points at the start angle, lower left of the centre.
    EXPECT_TRUE (pixelNear (image, 27, 24, defaultArc, 3));
    EXPECT_FALSE (LafTest::near (image.getPixelAt (32, 24), defaultArc, 20));
}

TEST_F (KnobFixture, ValueArcFollowsTheProportion)
{
    // Halfway the arc runs from the lower left over 9 o'clock to 12 o'clock.
    const auto half = draw (60, 41, 0.5f);
    EXPECT_TRUE (pixelNear (half, 15, 20, defaultArc, 3));
    EXPECT_TRUE (pixelNear (half, 44, 20, trackOnCanvas(), 2));
    EXPECT_TRUE (pixelNear (half, 29, 15, defaultArc, 3)); // pointer straight up

    const auto full = draw (60, 41, 1.0f);
    EXPECT_TRUE (pixelNear (full, 32, 24, defaultArc, 3)); // pointer lower right
}

TEST_F (KnobFixture, WithoutTheRingOnlyBodyAndPointerAreDrawn)
{
    laf.showValueRing = false;
    const auto image = draw (60, 41, 1.0f);

    EXPECT_TRUE (pixelNear (image, 44, 20, knobCanvas, 0));
    EXPECT_TRUE (pixelNear (image, 15, 20, knobCanvas, 0));
    EXPECT_FALSE (ringHasColour (image, defaultArc));
    EXPECT_TRUE (pixelNear (image, 30, 20, juce::Colour (0xff1e1e1e)));
    EXPECT_TRUE (pixelNear (image, 32, 24, defaultArc, 3));
}

TEST_F (KnobFixture, BandAccentColoursTheArcAndPointerWhileEnabled)
{
    laf.accentColour = juce::Colour (0xff3e6daa);
    const auto image = draw (60, 41, 1.0f);

    EXPECT_TRUE (pixelNear (image, 44, 20, juce::Colour (0xff294871), 3));
    EXPECT_TRUE (pixelNear (image, 32, 24, juce::Colour (0xff294871), 3));
}

TEST_F (KnobFixture, DisabledKnobDrawsArcAndPointerInTheDisabledColour)
{
    const auto enabled = draw (60, 41, 1.0f);
    slider.setEnabled (false);
    const auto disabled = draw (60, 41, 1.0f);
    LafTest::save (disabled, "knob-60x41-disabled", 8);

    EXPECT_TRUE (pixelNear (disabled, 44, 20, juce::Colour (0xff504b43), 3));
    EXPECT_TRUE (pixelNear (disabled, 32, 24, juce::Colour (0xff504b43), 3));
    EXPECT_FALSE (ringHasColour (disabled, defaultArc));

    // Body and track stay as they were.
    EXPECT_EQ (disabled.getPixelAt (30, 20), enabled.getPixelAt (30, 20));
    EXPECT_EQ (disabled.getPixelAt (40, 20), enabled.getPixelAt (40, 20));
}

TEST_F (KnobFixture, DisabledParentDisablesTheKnobColours)
{
    juce::Component parent;
    parent.addAndMakeVisible (slider);
    parent.setEnabled (false);

    const auto image = draw (60, 41, 1.0f);
    EXPECT_TRUE (pixelNear (image, 32, 24, juce::Colour (0xff504b43), 3));
}

TEST_F (KnobFixture, SliderPaintUsesTheLookAndFeelWithTheDefaultSweep)
{
    slider.setSize (60, 41);
    slider.setValue (0.0); // range end: proportion 1
    slider.setLookAndFeel (&laf);

    auto image = LafTest::makeCanvas (60, 41, knobCanvas);
    {
        juce::Graphics g (image);
        slider.paintEntireComponent (g, false);
    }
    slider.setLookAndFeel (nullptr);

    EXPECT_EQ (LafTest::differingPixels (image, draw (60, 41, 1.0f), image.getBounds()), 0);
}

TEST_F (KnobFixture, RangeLabelsWriteTheRangeEndsWhateverTheValue)
{
    // An 82 x 82 threshold knob: s = 41, font height 10.25, boxes 41 x 14 at
    // y = int(82 - 16.4) = 65, left at x = 0 and right at x = 41.
    auto withLabels = [this] (float proportion)
    {
        laf.showRangeLabels = true;
        return draw (82, 82, proportion);
    };

    auto expected = [this] (const juce::String& left, const juce::String& right)
    {
        laf.showRangeLabels = false;
        auto image = draw (82, 82, 0.25f);
        juce::Graphics g (image);
        g.setFont (tahomaFont (10.25f, juce::Font::bold));
        g.setColour (juce::Colour (0x80f5f5f5));
        g.drawText (left, juce::Rectangle<int> (0, 65, 41, 14), juce::Justification::centred, true);
        g.drawText (right, juce::Rectangle<int> (41, 65, 41, 14), juce::Justification::centred, true);
        return image;
    };

    const auto actual = withLabels (0.25f);
    LafTest::save (actual, "knob-82x82-labels", 4);

    EXPECT_EQ (LafTest::differingPixels (actual, expected ("-60 dB", "0 dB"), actual.getBounds()), 0);
    EXPECT_GT (LafTest::differingPixels (actual, expected ("-60.0 dB", "0.0 dB"), actual.getBounds()), 0);

    // The labels do not depend on the value: only the arc and pointer change.
    const auto atEnd = withLabels (1.0f);
    EXPECT_EQ (LafTest::differingPixels (actual, atEnd, { 0, 70, 82, 9 }), 0);

    slider.setRange (-12.0, 12.0);
    EXPECT_EQ (LafTest::differingPixels (withLabels (0.25f), expected ("-12 dB", "12 dB"), actual.getBounds()), 0);
}

//==============================================================================
namespace
{
const juce::Colour glow { 0xffa0e7e5 };
const juce::Colour disabledGlow { 0xff504b43 };

struct GlowingFixture : ::testing::Test
{
    GlowingSliderLAF laf;
    juce::Slider drive { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Slider mix { juce::Slider::LinearVertical, juce::Slider::NoTextBox };

    GlowingFixture()
    {
        laf.showValueText = true;
        laf.valueSuffix = " dB";
        drive.setRange (0.0, 12.0);
        drive.setSize (172, 50); // the band panel's Drive slider at full size
        mix.setRange (0.0, 1.0);
        mix.setSize (39, 98); // and its Mix slider
    }

    juce::Image draw (juce::Slider& s)
    {
        return LafTest::render (s.getWidth(), s.getHeight(), [&] (juce::Graphics& g)
                                { laf.drawLinearSlider (g, 3, 4, 10, 10, 0.0f, 0.0f, 0.0f, s.getSliderStyle(), s); });
    }
};
} // namespace

TEST_F (GlowingFixture, DriveWritesItsValueAndRangeEndsAboveTheFrame)
{
    drive.setValue (3.5);
    const auto actual = draw (drive);
    LafTest::save (actual, "drive-172x50-3.5", 4);

    // The frame starts at 0.36 H = 18, so the strip above it holds only the
    // texts: font height min(50 / 4, 172 / 12) = 12.5 in the default face.
    auto expected = [] (const juce::String& value)
    {
        return LafTest::render (172, 50, [&] (juce::Graphics& g)
                                {
            g.setFont (juce::Font().withHeight (12.5f));
            g.setColour (juce::Colour (0xff8b8b8b));
            const juce::Rectangle<float> area (0.0f, 0.0f, 172.0f, 50.0f);
            g.drawText (value, area, juce::Justification::centredTop, true);
            g.drawText ("0 dB", area, juce::Justification::topLeft, true);
            g.drawText ("12 dB", area, juce::Justification::topRight, true); });
    };

    const juce::Rectangle<int> strip (0, 0, 172, 17);
    EXPECT_TRUE (LafTest::anyPixel (actual, strip, [] (juce::Colour c)
                                    { return c.getRed() > 0x40; }));
    EXPECT_EQ (LafTest::differingPixels (actual, expected ("3.5 dB"), strip), 0);
    EXPECT_GT (LafTest::differingPixels (actual, expected ("3.50 dB"), strip), 0);
}

TEST_F (GlowingFixture, HorizontalBarEndsSevenPixelsBeforeTheValuePosition)
{
    // Track T = (10.04, 23.04, 151.91, 3.92); at 3.5 of 12 the value sits at
    // p = 54.35. The bar is p - 7 wide from T.x, so it covers x 10.04 to
    // 57.39; the halo is p + 1 wide from G.x = 6.54 and ends at 61.89.
    drive.setValue (3.5);
    const auto image = draw (drive);

    EXPECT_TRUE (pixelNear (image, 30, 24, glow, 8));
    EXPECT_TRUE (pixelNear (image, 56, 24, glow, 8));
    EXPECT_TRUE (pixelNear (image, 70, 24, juce::Colours::black, 0)); // frame fill, past bar and halo
    EXPECT_TRUE (pixelNear (image, 120, 24, juce::Colours::black, 0));
    EXPECT_TRUE (pixelNear (image, 1, 24, juce::Colours::black, 0)); // outside the frame

    drive.setValue (12.0);
    const auto full = draw (drive);
    EXPECT_TRUE (pixelNear (full, 120, 24, glow, 8));
}

TEST_F (GlowingFixture, DisabledSliderGlowsAndWritesInTheDisabledColour)
{
    drive.setValue (12.0);
    drive.setEnabled (false);
    laf.glowColour = juce::Colours::red;

    const auto image = draw (drive);
    LafTest::save (image, "drive-172x50-disabled", 4);

    EXPECT_EQ (laf.glowColour, disabledGlow);
    EXPECT_TRUE (pixelNear (image, 120, 24, disabledGlow, 8));
    EXPECT_FALSE (LafTest::anyPixel (image, { 0, 0, 172, 17 }, [] (juce::Colour c)
                                     { return c.getRed() > 0x50; }));
    EXPECT_TRUE (LafTest::anyPixel (image, { 0, 0, 172, 17 }, [] (juce::Colour c)
                                    { return c.getRed() > 0x30; }));

    // The next enabled paint restores the glow, whatever was stored in between.
    drive.setEnabled (true);
    laf.glowColour = juce::Colours::red;
    const auto again = draw (drive);
    EXPECT_EQ (laf.glowColour, glow);
    EXPECT_TRUE (pixelNear (again, 120, 24, glow, 8));
}

TEST_F (GlowingFixture, VerticalBarStandsOnTheTrackBottomAndWritesNothing)
{
    // Mix 39 x 98: track T = (17.82, 6.31, 3.37, 85.38).
    mix.setValue (0.5);
    const auto half = draw (mix);
    LafTest::save (half, "mix-39x98-half", 4);

    EXPECT_TRUE (pixelNear (half, 19, 50, glow, 4));
    EXPECT_TRUE (pixelNear (half, 19, 88, glow, 12)); // the halo whitens towards its rim
    EXPECT_TRUE (pixelNear (half, 19, 40, juce::Colours::black, 0));
    EXPECT_TRUE (pixelNear (half, 5, 50, juce::Colours::black, 0)); // left of the frame

    mix.setValue (0.0);
    EXPECT_TRUE (pixelNear (draw (mix), 19, 50, juce::Colours::black, 0));

    mix.setValue (1.0);
    EXPECT_TRUE (pixelNear (draw (mix), 19, 10, glow, 12));

    // Shared with Drive, showValueText on: the vertical slider still writes nothing.
    mix.setValue (0.5);
    laf.showValueText = false;
    EXPECT_EQ (LafTest::differingPixels (half, draw (mix), half.getBounds()), 0);
}

TEST_F (GlowingFixture, ValueProportionIgnoresTheSliderSkew)
{
    drive.setValue (6.0);
    const auto linear = draw (drive);
    drive.setSkewFactor (0.3);
    drive.setValue (6.0);
    EXPECT_EQ (LafTest::differingPixels (linear, draw (drive), linear.getBounds()), 0);
}

TEST_F (GlowingFixture, RotaryStyleDrawsNothing)
{
    juce::Slider knob { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox };
    knob.setSize (60, 60);
    const auto image = draw (knob);
    EXPECT_FALSE (LafTest::anyPixel (image, image.getBounds(), [] (juce::Colour c)
                                     { return c != juce::Colours::black; }));
}

//==============================================================================
TEST (InPlaceSliderTest, FrequencyTexts)
{
    const std::pair<double, const char*> table[] = {
        { 20.0, "20 Hz" },
        { 500.0, "500 Hz" },
        { 999.9, "999.9 Hz" },
        { 1000.0, "1.0 kHz" },
        { 2500.0, "2.5 kHz" },
        { 20000.0, "20.0 kHz" },
    };

    for (const auto& [hz, text] : table)
        EXPECT_EQ (InPlaceSliderLAF::frequencyText (hz), text) << hz;
}

TEST (InPlaceSliderTest, DrawsTheFrequencyCentredBelowTheCurves)
{
    InPlaceSliderLAF laf;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    slider.setRange (20.0, 20000.0);
    slider.setSize (100, 30);

    auto draw = [&] (InPlaceSliderLAF& l)
    {
        return LafTest::render (100, 30, [&] (juce::Graphics& g)
                                { l.drawLinearSlider (g, 0, 0, 100, 30, 0.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider); });
    };

    // A transparent text colour leaves curves and text out; the text drawn
    // alone on top of that must give exactly the look-and-feel's picture
    // below the curves, which end at h2 = 30 / 1.8 = 16.67.
    auto expected = [&] (const juce::String& text)
    {
        InPlaceSliderLAF blank;
        blank.textColour = juce::Colours::transparentBlack;
        auto image = draw (blank);
        juce::Graphics g (image);
        g.setFont (tahomaFont (12.0f, juce::Font::bold));
        g.setColour (juce::Colour (0xffb2b2b2));
        g.drawText (text, juce::Rectangle<float> (0.0f, 30.0f / 1.8f, 100.0f, 30.0f - 30.0f / 1.8f), juce::Justification::centred, true);
        return image;
    };

    const juce::Rectangle<int> textRows (0, 18, 100, 12);
    const std::pair<double, const char*> cases[] = { { 999.9, "999.9 Hz" }, { 1000.0, "1.0 kHz" }, { 20000.0, "20.0 kHz" } };

    for (const auto& [hz, text] : cases)
    {
        SCOPED_TRACE (text);
        slider.setValue (hz);
        const auto actual = draw (laf);
        LafTest::save (actual, juce::String ("crossover-") + text, 6);

        EXPECT_TRUE (LafTest::anyPixel (actual, textRows, [] (juce::Colour c)
                                        { return c.getRed() > 0x80; }));
        EXPECT_EQ (LafTest::differingPixels (actual, expected (text), textRows), 0);
        EXPECT_GT (LafTest::differingPixels (actual, expected ("1000 Hz"), textRows), 0);
    }

    // The fill gradient is rebuilt for the box it drew.
    EXPECT_TRUE (laf.fillGradient.isRadial);
    EXPECT_EQ (laf.fillGradient.point1, juce::Point<float> (50.0f, 15.0f));
    EXPECT_EQ (laf.fillGradient.point2, juce::Point<float> (0.0f, 0.0f));

    // Curves in mid grey start at (5, 3) and (95, 3).
    const auto image = draw (laf);
    EXPECT_TRUE (LafTest::anyPixel (image, { 4, 2, 3, 3 }, [] (juce::Colour c)
                                    { return c.getRed() > 0x40; }));
    EXPECT_TRUE (LafTest::anyPixel (image, { 93, 2, 3, 3 }, [] (juce::Colour c)
                                    { return c.getRed() > 0x40; }));
    EXPECT_TRUE (pixelNear (image, 2, 15, juce::Colour (0xff1a1a1a), 1));
}
