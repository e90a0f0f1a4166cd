#include "EditorFixture.h"
#include "LookAndFeelTestSupport.h"

#include "ui/lookandfeel/GeneralSliderLAF.h"
#include "ui/lookandfeel/GlowingSliderLAF.h"
#include "ui/lookandfeel/InPlaceSliderLAF.h"
#include "ui/lookandfeel/OnlyTextButtonLAF.h"
#include "ui/lookandfeel/PowerButtonLAF.h"
#include "ui/lookandfeel/SideChainButtonLAF.h"
#include "ui/lookandfeel/SoloButtonLAF.h"
#include "ui/lookandfeel/UiColour.h"

using LafTest::hex;
using LafTest::pixelNear;

namespace
{
void expectArgb (juce::Colour actual, juce::uint32 expected)
{
    EXPECT_EQ (actual.getARGB(), expected) << hex (actual) << " instead of " << hex (juce::Colour (expected));
}

constexpr float knobStart = 1.2f * juce::MathConstants<float>::pi;
constexpr float knobEnd = 2.8f * juce::MathConstants<float>::pi;

/** A 60 x 41 knob with its value ring, at a proportion of its range: radius
    20 about (30, 20.5), the ring between 14 and 15.4 from the centre. */
juce::Image drawKnob (GeneralSliderLAF& laf, float proportion, juce::Colour canvas)
{
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    slider.setSize (60, 41);
    laf.showValueRing = true;
    return LafTest::render (
        60,
        41,
        [&] (juce::Graphics& g)
        { laf.drawRotarySlider (g, 0, 0, 60, 41, proportion, knobStart, knobEnd, slider); },
        canvas);
}

/** A linear slider of the given size and value (its range 0 to 12), drawn by the glowing look-and-feel. */
juce::Image drawGlowing (juce::Slider::SliderStyle style, int w, int h, double value)
{
    GlowingSliderLAF laf;
    juce::Slider slider { style, juce::Slider::NoTextBox };
    slider.setRange (0.0, 12.0);
    slider.setValue (value);
    slider.setSize (w, h);
    return LafTest::render (w, h, [&] (juce::Graphics& g)
                            { laf.drawLinearSlider (g, 0, 0, w, h, 0.0f, 0.0f, 0.0f, style, slider); });
}

/** What a gradient between two colours puts on black at `proportion` of its
    way: the framework blends the premultiplied colours. */
juce::Colour gradientOnBlack (juce::Colour from, juce::Colour to, float proportion)
{
    auto premultiplied = [] (juce::Colour c, float component)
    { return component * (float) c.getAlpha() / 255.0f; };

    auto mix = [&] (float a, float b)
    { return (juce::uint8) juce::roundToInt (a + (b - a) * proportion); };

    return juce::Colour (mix (premultiplied (from, from.getRed()), premultiplied (to, to.getRed())),
                         mix (premultiplied (from, from.getGreen()), premultiplied (to, to.getGreen())),
                         mix (premultiplied (from, from.getBlue()), premultiplied (to, to.getBlue())));
}

/** The sum over a column of how far each pixel stands above the background:
    a line one pixel thick that crosses the column adds its colour's distance
    from the background once, however it is spread over the pixels. */
int columnExcess (const juce::Image& image, int x, int fromY, int toY, int background)
{
    int sum = 0;
    for (int y = fromY; y < toY; ++y)
        sum += image.getPixelAt (x, y).getRed() - background;
    return sum;
}
} // namespace

TEST (LookAndFeelColourTest, PaletteGivesEachIdItsColourAndBlackForTheRest)
{
    const std::pair<int, juce::uint32> table[] = {
        { 1, 0xff222325 },
        { 2, 0xff000000 },
        { 3, 0xffa0e7e5 },
        { 4, 0xff5799ef },
        { 5, 0xff38c25a },
        { 6, 0xff9f545b },
        { 7, 0xff1e1f21 },
        { 8, 0xff000000 },
        { 9, 0xffa0e7e5 },
        { 10, 0xff3a3a3a },
        { 11, 0xff808080 },
        { 12, 0xff000000 },
        { 13, 0xb2f5f5f5 },
        { 14, 0xffa3a3a3 },
        { 0, 0xff000000 },
        { 15, 0xff000000 },
        { -1, 0xff000000 },
        { 1000, 0xff000000 },
    };

    for (const auto& [id, argb] : table)
    {
        SCOPED_TRACE (id);
        expectArgb (uiColour (id), argb);
    }
}

TEST (LookAndFeelColourTest, KnobArcColourIsTheAccentDarkenedByHalf)
{
    const std::pair<juce::uint32, juce::uint32> accents[] = {
        { 0xffa0e7e5, 0xff6a9a98 }, // default accent (master knobs)
        { 0xff9f545b, 0xff6a383c }, // low band knob colour
        { 0xff3e6daa, 0xff294871 }, // mid band knob colour
        { 0xff288a40, 0xff1a5c2a }, // high band knob colour
    };

    GeneralSliderLAF laf;
    expectArgb (laf.accentColour, 0xffa0e7e5);
    expectArgb (laf.disabledColour, 0xff504b43);
    EXPECT_FALSE (laf.showValueRing);
    EXPECT_FALSE (laf.showRangeLabels);

    for (const auto& [accent, arc] : accents)
    {
        SCOPED_TRACE (hex (juce::Colour (accent)).toStdString());
        laf.accentColour = juce::Colour (accent);
        const auto image = drawKnob (laf, 1.0f, juce::Colour (0xff404040));

        // The ring at 3 o'clock covers the pixel whole; the pointer dot,
        // lower right at the range end, is antialiased.
        EXPECT_TRUE (pixelNear (image, 44, 20, juce::Colour (arc), 1));
        EXPECT_TRUE (pixelNear (image, 32, 24, juce::Colour (arc), 3));
    }
}

TEST (LookAndFeelColourTest, SliderLookAndFeelDefaults)
{
    GlowingSliderLAF glowing;
    EXPECT_FALSE (glowing.showValueText);
    EXPECT_EQ (glowing.valueSuffix, "Hz");
    expectArgb (glowing.bodyColour, 0xff000000);
    expectArgb (glowing.textColour, 0xff8b8b8b);
    expectArgb (glowing.disabledColour, 0xff504b43);
    expectArgb (glowing.glowColour, 0xffa0e7e5);

    InPlaceSliderLAF inPlace;
    expectArgb (inPlace.bodyColour, 0xff171717);
    expectArgb (inPlace.textColour, 0xfff5f5f5);

    // The frame's outline is the body brightened by 0.4 (0xff484848): on the
    // Mix slider (39 x 98) its top edge, at y 0.49 and one pixel thick,
    // covers row 0 to 0.99.
    const auto mix = drawGlowing (juce::Slider::LinearVertical, 39, 98, 6.0);
    EXPECT_TRUE (pixelNear (mix, 19, 0, juce::Colour (0xff474747), 1));

    // The crossover read-out (100 x 30): its box runs from the body at
    // lightness 0.1 (0xff1a1a1a) over 0.8 of its height to lightness 0.2
    // (0xff333333) at its bottom, sampled at the top of each row; the curves
    // are the text colour at lightness 0.5 (0xff808080), the text at 0.7
    // (0xffb2b2b2).
    juce::Slider crossover { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    crossover.setRange (20.0, 20000.0);
    crossover.setValue (1000.0);
    crossover.setSize (100, 30);
    const auto readout = LafTest::render (100, 30, [&] (juce::Graphics& g)
                                          { inPlace.drawLinearSlider (g, 0, 0, 100, 30, 0.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, crossover); });
    LafTest::save (readout, "crossover-colours", 6);

    EXPECT_TRUE (pixelNear (readout, 5, 12, juce::Colour (0xff1a1a1a), 1));
    EXPECT_TRUE (pixelNear (readout, 5, 28, gradientOnBlack (juce::Colour (0xff1a1a1a), juce::Colour (0xff333333), (28.0f / 30.0f - 0.8f) / 0.2f), 2));

    // The left curve leaves (5, 3) nearly level: the column at x = 10 holds
    // it once, over the box's 0x1a.
    EXPECT_NEAR (columnExcess (readout, 10, 1, 12, 0x1a), 0x80 - 0x1a, 3);

    // The text's stems cover whole pixels.
    EXPECT_NEAR (LafTest::brightest (readout, { 20, 17, 60, 13 }), 0xb2, 1);
}

TEST (LookAndFeelColourTest, DerivedDrawingColours)
{
    const auto white = juce::Colour (0xffffffff);
    const auto black = juce::Colour (0xff000000);

    // Knob body: the bevel's gradient runs from black at lightness 0.1
    // (0xff1a1a1a) at the knob's bottom edge to black at lightness 0.6
    // (0xff999999) at its top, 41 pixels up, sampled at the middle of each
    // pixel; column 30 crosses the bevel ring at rows 10 and 30.
    GeneralSliderLAF knob;
    const auto body = drawKnob (knob, 1.0f, juce::Colour (0xff404040));
    const juce::Colour bevelBottom (0xff1a1a1a), bevelTop (0xff999999);
    EXPECT_TRUE (pixelNear (body, 30, 10, gradientOnBlack (bevelBottom, bevelTop, 30.5f / 41.0f), 2));
    EXPECT_TRUE (pixelNear (body, 30, 30, gradientOnBlack (bevelBottom, bevelTop, 10.5f / 41.0f), 2));

    // The value ring's empty track is black at alpha 0.1 (0x1a): on white
    // it leaves 255 - 26.
    const auto track = drawKnob (knob, 0.0f, white);
    EXPECT_TRUE (pixelNear (track, 44, 20, juce::Colour (0xffe5e5e5), 1));

    // The range labels are whitesmoke at alpha 0.5 (0x80), on the knob's
    // grey canvas where their stems cover whole pixels.
    knob.showRangeLabels = true;
    juce::Slider threshold { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    threshold.setRange (-60.0, 0.0);
    threshold.setSize (82, 82);
    const auto labelled = LafTest::render (
        82,
        82,
        [&] (juce::Graphics& g)
        { knob.drawRotarySlider (g, 0, 0, 82, 82, 0.5f, knobStart, knobEnd, threshold); },
        juce::Colour (0xff404040));
    const auto labelColour = juce::Colour (0xff404040).overlaidWith (juce::Colour (0x80f5f5f5));
    EXPECT_NEAR (LafTest::brightest (labelled, { 0, 70, 82, 9 }), labelColour.getRed(), 1);

    // Drive (172 x 50) at 3.5 of 12: the halo's gradient runs up from the
    // accent at alpha 0.1 (0x1aa0e7e5) at its centre, y = 25, to white at
    // alpha 0.3 (0x4cffffff) at its top, y = 19.54, over the black frame;
    // below the centre it keeps the accent. The bar ends at x = 57.4, the
    // halo at 61.9, so column 30 shows the halo above and below the bar. A
    // gradient this short is looked up in steps of a sixteenth of its way,
    // a few levels each.
    const juce::Colour haloCentre (0x1aa0e7e5), haloTop (0x4cffffff);
    const auto drive = drawGlowing (juce::Slider::LinearHorizontal, 172, 50, 3.5);
    EXPECT_TRUE (pixelNear (drive, 30, 27, gradientOnBlack (haloCentre, haloTop, 0.0f), 1));
    EXPECT_TRUE (pixelNear (drive, 30, 28, gradientOnBlack (haloCentre, haloTop, 0.0f), 1));
    EXPECT_TRUE (pixelNear (drive, 30, 20, gradientOnBlack (haloCentre, haloTop, 4.5f / 5.46f), 4));
    EXPECT_TRUE (pixelNear (drive, 30, 22, gradientOnBlack (haloCentre, haloTop, 2.5f / 5.46f), 4));
    EXPECT_TRUE (pixelNear (drive, 80, 20, black, 0)); // past the halo

    // Mix (39 x 98) at half: its halo is radial, from the accent at alpha
    // 0.3 (0x4ca0e7e5) at the centre (19.5, 49) to white at alpha 0.15
    // (0x26ffffff) at the top of the glow area, 47.54 away. Column 16 lies
    // left of the bar, in the halo from y = 43.6 down.
    const juce::Colour mixCentre (0x4ca0e7e5), mixRim (0x26ffffff);
    const auto mixHalf = drawGlowing (juce::Slider::LinearVertical, 39, 98, 6.0);
    EXPECT_TRUE (pixelNear (mixHalf, 16, 49, gradientOnBlack (mixCentre, mixRim, std::hypot (3.0f, 0.5f) / 47.54f), 4));
    EXPECT_TRUE (pixelNear (mixHalf, 16, 90, gradientOnBlack (mixCentre, mixRim, std::hypot (3.0f, 41.5f) / 47.54f), 4));

    // The crossover read-out's outer rim shows the fill gradient, radial
    // from black at the centre (50, 15) to black brightened by 0.15
    // (0xff212121) at the corner, 52.2 away.
    InPlaceSliderLAF inPlace;
    juce::Slider crossover { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    crossover.setSize (100, 30);
    const auto readout = LafTest::render (100, 30, [&] (juce::Graphics& g)
                                          { inPlace.drawLinearSlider (g, 0, 0, 100, 30, 0.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, crossover); });
    EXPECT_TRUE (pixelNear (readout, 0, 15, gradientOnBlack (black, juce::Colour (0xff212121), std::hypot (49.5f, 0.5f) / std::hypot (50.0f, 15.0f)), 2));
    EXPECT_TRUE (pixelNear (readout, 50, 0, gradientOnBlack (black, juce::Colour (0xff212121), std::hypot (0.5f, 14.5f) / std::hypot (50.0f, 15.0f)), 2));
}

TEST (LookAndFeelColourTest, ButtonLookAndFeelDefaults)
{
    OnlyTextButtonLAF text;
    expectArgb (text.textColour, 0xffb4b4b4);
    EXPECT_FALSE (text.boxed);
    EXPECT_FALSE (text.underline);

    PowerButtonLAF power;
    EXPECT_FALSE (power.inverted);
    expectArgb (power.offColour, 0xff808080);
    expectArgb (power.onColour, 0xffbaa680);

    SideChainButtonLAF sideChain;
    expectArgb (sideChain.onColour, 0xccf5f5f5);
    expectArgb (sideChain.disabledColour, 0xff504b43);
    expectArgb (sideChain.offColour, 0xff808080);

    SoloButtonLAF solo;
    expectArgb (solo.disabledColour, 0xff808080);
    expectArgb (solo.onColour, 0xffbaa680);

    // The colours it derives, where an ear cup of a 23 x 23 button covers
    // the pixel whole: off, black brightened by 0.05 (0xff0c0c0c); disabled,
    // its disabled colour darkened by 0.6 (0xff505050).
    juce::ToggleButton button ("Solo");
    button.setSize (23, 23);

    auto cup = [&]
    {
        const auto image = LafTest::render (
            23,
            23,
            [&] (juce::Graphics& g)
            { solo.drawToggleButton (g, button, false, false); },
            juce::Colour (0xff404040));
        return image.getPixelAt (3, 17);
    };

    EXPECT_TRUE (LafTest::near (cup(), juce::Colour (0xff0c0c0c), 1));
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (LafTest::near (cup(), juce::Colour (0xffbaa680), 1));
    button.setEnabled (false);
    EXPECT_TRUE (LafTest::near (cup(), juce::Colour (0xff505050), 1));
}

class OwnerButtonColours : public EditorFixture
{
protected:
    /** The button drawn by its own paint, so with the look-and-feel its owner gave it. */
    static juce::Image draw (juce::Button& button, int w, int h, juce::Colour canvas)
    {
        button.setSize (w, h);
        auto image = LafTest::makeCanvas (w, h, canvas);
        juce::Graphics g (image);
        button.paintEntireComponent (g, false);
        return image;
    }
};

TEST_F (OwnerButtonColours, PanelsAndEditorLightTheirButtonsInTheirOwnColours)
{
    // The band Bypass and OD symbols light in the caption colour, whitesmoke
    // at alpha 0.7 (0xb2f5f5f5); Master Bypass in whitesmoke at alpha 0.9
    // (0xe6f5f5f5); a soloed band's headphones in whitesmoke darkened by 0.2
    // (0xffcccccc). A 30 x 31 power symbol's arc covers (22, 15) whole,
    // under its glow, which starts there as the same colour at alpha 0x1a; a
    // 23 x 23 headphone's ear cup covers (3, 17).
    auto& e = openEditor();
    const juce::Colour black (0xff000000);

    auto litOnBlack = [&] (juce::Colour on)
    { return black.overlaidWith (on).overlaidWith (on.withAlpha ((juce::uint8) 0x1a)); };

    const auto caption = litOnBlack (juce::Colour (0xb2f5f5f5));
    const auto masterLit = litOnBlack (juce::Colour (0xe6f5f5f5));

    // Bypass buttons light while the band or the plug-in runs, "OD" while on.
    ASSERT_FALSE (e.midBand.bypassButton.getToggleState());
    ASSERT_FALSE (e.masterBypassButton.getToggleState());
    e.midBand.overdriveButton.setToggleState (true, juce::dontSendNotification);
    e.midBand.soloButton.setToggleState (true, juce::dontSendNotification);

    EXPECT_TRUE (pixelNear (draw (e.midBand.bypassButton, 30, 31, black), 22, 15, caption, 2));
    EXPECT_TRUE (pixelNear (draw (e.midBand.overdriveButton, 30, 31, black), 22, 15, caption, 2));
    EXPECT_TRUE (pixelNear (draw (e.masterBypassButton, 30, 31, black), 22, 15, masterLit, 2));
    EXPECT_TRUE (pixelNear (draw (e.midBand.soloButton, 23, 23, juce::Colour (0xff404040)), 3, 17, juce::Colour (0xffcccccc), 1));
}
