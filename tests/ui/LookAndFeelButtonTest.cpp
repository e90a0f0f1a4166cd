/*
 * Draws each custom toggle-button look and feel into an image and checks pixels: brightness, font,
 * underline and box for the text-only buttons, lit and unlit power symbols with their glow, solo
 * icon colours, and the side-chain frame, label and glow. drawButton calls drawToggleButton
 * directly after setState has set the toggle and enablement, and each fixture fixes the button's
 * size, so the coordinates in the checks match the geometry given in their comments. Expected text
 * is drawn separately with the same tahomaFont, colour and rectangle, so zero differing pixels
 * means the same text was drawn. LafTest::save writes some renders out for a person to look at.
 */
#include "LookAndFeelTestSupport.h"

#include "ui/lookandfeel/OnlyTextButtonLAF.h"
#include "ui/lookandfeel/PowerButtonLAF.h"
#include "ui/lookandfeel/SideChainButtonLAF.h"
#include "ui/lookandfeel/SoloButtonLAF.h"
#include "ui/lookandfeel/TahomaFont.h"

using LafTest::pixelNear;

namespace
{
// Black is the default canvas; many checks compare pixels with it or with a colour blended onto
// it.
const juce::Colour black { 0xff000000 };

struct ButtonState
{
    bool on;
    bool enabled;
};

// Highlighted and down are passed as false, so hover and press never change the picture.
template <typename LookAndFeel>
juce::Image drawButton (LookAndFeel& laf, juce::ToggleButton& button, juce::Colour canvas = black)
{
    return LafTest::render (
        button.getWidth(),
        button.getHeight(),
        [&] (juce::Graphics& g)
        { laf.drawToggleButton (g, button, false, false); },
        canvas);
}

void setState (juce::ToggleButton& button, ButtonState state)
{
    // No notification is sent, so setting the state fires no listeners.
    button.setToggleState (state.on, juce::dontSendNotification);
    button.setEnabled (state.enabled);
}

/** The half-covered pixel of a one-pixel line on an integer coordinate. */
juce::Colour halfOnBlack (juce::Colour c)
{
    // For example, 0xff808080 at half alpha over black gives about 0x40 in each channel.
    return black.overlaidWith (c.withMultipliedAlpha (0.5f));
}
} // namespace

//==============================================================================
TEST (LookAndFeelButtonTest, OnlyTextIsBrightOnlyWhenEnabledAndOn)
{
    OnlyTextButtonLAF laf;
    juce::ToggleButton button ("OS");
    button.setSize (25, 25);

    // Only on and enabled reads 0xb4; each other combination reads 0x70. These are the channel
    // values of the 0xffb4b4b4 and 0xff707070 used for the expected text below, with a tolerance
    // of 1 for rounding.
    const std::pair<ButtonState, int> cases[] = {
        { { true, true }, 0xb4 },
        { { false, true }, 0x70 },
        { { true, false }, 0x70 },
        { { false, false }, 0x70 },
    };

    for (const auto& [state, brightest] : cases)
    {
        SCOPED_TRACE (juce::String ("on ") + (state.on ? "yes" : "no") + ", enabled " + (state.enabled ? "yes" : "no"));
        setState (button, state);
        const auto image = drawButton (laf, button);
        EXPECT_NEAR (LafTest::brightest (image, image.getBounds()), brightest, 1);
    }
}

TEST (LookAndFeelButtonTest, OnlyTextWritesTheButtonTextAtItsSizeInBoldTahoma)
{
    struct Case
    {
        const char* text;
        int w, h;
        bool boxed, underline;
        float fontHeight;
        juce::Rectangle<int> textRegion; // clear of box and underline
    };

    // Each font height is the button height less 2, divided by a factor: 23 / 1.7 ≈ 13.53, 16 /
    // 1.3 ≈ 12.31, and 23 / 1.85 ≈ 12.43 for the boxed one.
    const Case cases[] = {
        { "OS", 25, 25, false, false, 23.0f / 1.7f, { 0, 0, 25, 25 } },
        { "4x", 25, 25, false, false, 23.0f / 1.7f, { 0, 0, 25, 25 } },
        { "Auto", 35, 18, false, true, 16.0f / 1.3f, { 0, 0, 35, 16 } },
        { "Auto Gain", 71, 25, true, false, 23.0f / 1.85f, { 4, 4, 63, 17 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        OnlyTextButtonLAF laf;
        laf.boxed = c.boxed;
        laf.underline = c.underline;
        juce::ToggleButton button (c.text);
        button.setSize (c.w, c.h);
        button.setToggleState (true, juce::dontSendNotification);

        const auto actual = drawButton (laf, button);
        LafTest::save (actual, juce::String ("text-button-") + c.text, 8);
        EXPECT_NEAR (laf.font.getHeight(), c.fontHeight, 1.0e-4f);
        EXPECT_EQ (laf.font.getTypefaceName(), "Tahoma");
        EXPECT_EQ (laf.font.getTypefaceStyle(), "Bold");

        // The expected render puts the text, centred, in the bright colour inside a rectangle
        // inset by one pixel on each side.
        auto expected = [&] (const juce::String& text)
        {
            return LafTest::render (c.w, c.h, [&] (juce::Graphics& g)
                                    {
                g.setFont (tahomaFont (c.fontHeight, juce::Font::bold));
                g.setColour (juce::Colour (0xffb4b4b4));
                g.drawText (text, juce::Rectangle<float> (1.0f, 1.0f, (float) c.w - 2.0f, (float) c.h - 2.0f), juce::Justification::centred, true); });
        };

        EXPECT_EQ (LafTest::differingPixels (actual, expected (c.text), c.textRegion), 0);
        // Text with an extra "!" must differ, which shows that the comparison above can tell
        // different text apart.
        EXPECT_GT (LafTest::differingPixels (actual, expected (juce::String (c.text) + "!"), c.textRegion), 0);
    }
}

TEST (LookAndFeelButtonTest, OnlyTextUnderlineAndBox)
{
    OnlyTextButtonLAF laf;
    juce::ToggleButton autoButton ("Auto");
    autoButton.setSize (35, 18);
    autoButton.setToggleState (true, juce::dontSendNotification);

    // Underline at y = 17 from 5.71 to 29.29, 1.5 thick.
    laf.underline = true;
    // A 1.5-thick line centred on y = 17 covers 16.25 to 17.75, so row 16 is three-quarters
    // covered and lit.
    auto underlined = drawButton (laf, autoButton);
    EXPECT_GT (underlined.getPixelAt (10, 16).getRed(), 0x70);
    EXPECT_GT (underlined.getPixelAt (28, 17).getRed(), 0x70);
    // x = 3 and x = 31 lie outside the line's 5.71 to 29.29 span.
    EXPECT_TRUE (pixelNear (underlined, 3, 17, black, 0));
    EXPECT_TRUE (pixelNear (underlined, 31, 17, black, 0));

    laf.underline = false;
    // Without the underline the same row stays black, so the lit pixels came from the underline,
    // not from the text.
    EXPECT_TRUE (pixelNear (drawButton (laf, autoButton), 10, 17, black, 0));

    // Box outline on (1, 1, 69, 23), 1.5 thick: the left edge covers x 0.25 to 1.75.
    juce::ToggleButton autoGain ("Auto Gain");
    autoGain.setSize (71, 25);
    autoGain.setToggleState (true, juce::dontSendNotification);
    laf.boxed = true;
    const auto boxed = drawButton (laf, autoGain);
    EXPECT_GT (boxed.getPixelAt (0, 12).getRed(), 0x70);
    // The box's bottom edge lies at 1 + 23 = 24 and its right edge at 1 + 69 = 70.
    EXPECT_GT (boxed.getPixelAt (35, 24).getRed(), 0x70);
    EXPECT_GT (boxed.getPixelAt (70, 12).getRed(), 0x70);

    laf.boxed = false;
    // With the box off, the left edge's pixel stays black.
    EXPECT_TRUE (pixelNear (drawButton (laf, autoGain), 0, 12, black, 0));
}

// An empty label draws "Auto" in the dim colour in the top 11 rows of the inset rectangle, above
// the button's middle.
TEST (LookAndFeelButtonTest, OnlyTextWithoutTextWritesAutoAboveTheMiddle)
{
    OnlyTextButtonLAF laf;
    juce::ToggleButton button;
    button.setSize (35, 18);

    const auto actual = drawButton (laf, button);
    const auto expected = LafTest::render (35, 18, [] (juce::Graphics& g)
                                           {
        g.setFont (tahomaFont (16.0f / 1.3f, juce::Font::bold));
        g.setColour (juce::Colour (0xff707070));
        g.drawText ("Auto", juce::Rectangle<float> (1.0f, 1.0f, 33.0f, 11.0f), juce::Justification::centred, true); });
    // The image must not be blank, so the zero difference below cannot come from two empty
    // renders.
    EXPECT_TRUE (LafTest::anyPixel (actual, actual.getBounds(), [] (juce::Colour c)
                                    { return c.getRed() > 0x40; }));
    EXPECT_EQ (LafTest::differingPixels (actual, expected, actual.getBounds()), 0);
}

//==============================================================================
namespace
{
/** A 30 x 31 power button, the band "Bypass" and "OD" at full size: symbol
    about (15, 15) with radius 8, bar from (15, 7) to (15, 15). */
struct PowerFixture : ::testing::Test
{
    PowerButtonLAF laf;
    juce::ToggleButton button { "OD" };

    PowerFixture() { button.setSize (30, 31); }

    juce::Image draw (ButtonState state)
    {
        setState (button, state);
        return drawButton (laf, button);
    }

    // The arc at 3 o'clock must match the on colour within 2 and the bar within 6; (25, 15) lies
    // outside the arc at radius 8, so any red there comes from the glow.
    static bool isLit (const juce::Image& image, juce::Colour on)
    {
        return LafTest::near (image.getPixelAt (22, 15), on, 2)    // arc at 3 o'clock
               && LafTest::near (image.getPixelAt (15, 10), on, 6) // bar
               && image.getPixelAt (25, 15).getRed() > 0;          // glow beside the arc
    }

    // Unlit means 0x99808080 grey over black on arc and bar, and no glow at all at (25, 15).
    static bool isUnlit (const juce::Image& image)
    {
        const auto grey = black.overlaidWith (juce::Colour (0x99808080));
        return LafTest::near (image.getPixelAt (22, 15), grey, 2)
               && LafTest::near (image.getPixelAt (15, 10), grey, 2)
               && image.getPixelAt (25, 15) == black;
    }
};
} // namespace

TEST_F (PowerFixture, NormalButtonLightsWhenOn)
{
    const auto lit = draw ({ true, true });
    LafTest::save (lit, "power-30x31-lit", 8);
    EXPECT_TRUE (isLit (lit, laf.onColour));
    EXPECT_TRUE (pixelNear (lit, 15, 4, black, 0)); // the circle's opening at the top

    const auto unlit = draw ({ false, true });
    LafTest::save (unlit, "power-30x31-unlit", 8);
    EXPECT_TRUE (isUnlit (unlit));
    // (17, 7) lies about 8.25 from the centre, near the top, inside the circle's opening beside
    // the bar, so it stays black.
    EXPECT_TRUE (pixelNear (unlit, 17, 7, black, 0));
    EXPECT_TRUE (pixelNear (unlit, 15, 18, black, 0));                                          // the bar stops at the centre
    // 15 + 8 = 23 puts this pixel on the arc straight below the centre.
    EXPECT_TRUE (pixelNear (unlit, 15, 23, black.overlaidWith (juce::Colour (0x99808080)), 4)); // arc at 6 o'clock
}

TEST_F (PowerFixture, InvertedButtonLightsWhenOffAndDisabledNeverLights)
{
    // Inverted lights when off, and disabled stays unlit whichever way the toggle stands or the
    // button is inverted.
    laf.inverted = true;
    EXPECT_TRUE (isLit (draw ({ false, true }), laf.onColour));
    EXPECT_TRUE (isUnlit (draw ({ true, true })));
    EXPECT_TRUE (isUnlit (draw ({ false, false })));
    EXPECT_TRUE (isUnlit (draw ({ true, false })));

    laf.inverted = false;
    EXPECT_TRUE (isUnlit (draw ({ true, false })));
}

TEST_F (PowerFixture, GlowRisesFromTheCentreToAboveTheTop)
{
    // The glow gradient runs from (15, 15) to (15, -4): fainter higher up.
    const auto lit = draw ({ true, true });
    // The low pixel lies near the centre's height and the high one near the top; both glow and
    // they differ, so the glow is a gradient, not a flat fill.
    const auto low = lit.getPixelAt (25, 16);
    const auto high = lit.getPixelAt (21, 6);
    EXPECT_GT (low.getRed(), 0);
    EXPECT_GT (high.getRed(), 0);
    EXPECT_NE (low, high);
}

TEST_F (PowerFixture, ButtonPaintUsesTheLookAndFeel)
{
    setState (button, { true, true });
    // Painting through the component shows that the button uses its set look and feel; it is
    // cleared again before the check, so the button no longer points at it.
    button.setLookAndFeel (&laf);
    auto image = LafTest::makeCanvas (30, 31);
    {
        juce::Graphics g (image);
        button.paintEntireComponent (g, false);
    }
    button.setLookAndFeel (nullptr);
    EXPECT_TRUE (isLit (image, laf.onColour));
}

//==============================================================================
namespace
{
/** The band "Solo" button at full size, 23 x 23: headband about (11, 11)
    with radius 9 and thickness 2, open at the bottom; cups of 6 x 6 at
    (1.05, 14.67) and (16.25, 14.67). */
struct SoloFixture : ::testing::Test
{
    SoloButtonLAF laf;
    juce::ToggleButton button { "Solo" };
    // A grey canvas, unlike black, can be told apart from the off colour 0x0c0c0c.
    const juce::Colour canvas { 0xff404040 };

    SoloFixture() { button.setSize (23, 23); }

    juce::Image draw (ButtonState state)
    {
        setState (button, state);
        return drawButton (laf, button, canvas);
    }

    void expectIconColour (const juce::Image& image, juce::Colour colour)
    {
        // Two cup points, the headband's top (11 - 9 = 2) and its two sides.
        for (auto [x, y] : { std::pair { 3, 17 }, { 19, 17 }, { 11, 2 }, { 2, 11 }, { 19, 11 } })
            EXPECT_TRUE (pixelNear (image, x, y, colour, 3));

        EXPECT_TRUE (pixelNear (image, 11, 19, canvas, 0)); // headband open at the bottom
        EXPECT_TRUE (pixelNear (image, 11, 11, canvas, 0));
        EXPECT_TRUE (pixelNear (image, 0, 17, canvas, 0)); // left of the left cup
        EXPECT_TRUE (pixelNear (image, 8, 17, canvas, 0)); // right of the left cup
    }
};
} // namespace

TEST_F (SoloFixture, IconColourFollowsToggleAndEnablement)
{
    const auto on = draw ({ true, true });
    LafTest::save (on, "solo-23x23-on", 8);
    // On and enabled is gold and off is near black; disabled reads 0x505050 whatever the toggle.
    expectIconColour (on, juce::Colour (0xffbaa680));
    expectIconColour (draw ({ false, true }), juce::Colour (0xff0c0c0c));
    expectIconColour (draw ({ true, false }), juce::Colour (0xff505050));
    expectIconColour (draw ({ false, false }), juce::Colour (0xff505050));

    // The on colour can be changed after construction, and the icon follows it.
    laf.onColour = juce::Colours::whitesmoke.darker (0.2f); // as the band panel sets it
    expectIconColour (draw ({ true, true }), juce::Colour (0xffcccccc));
}

//==============================================================================
namespace
{
/** The band "Ext S/C" button at full size, 49 x 28: frame on (4, 4, 41, 20)
    open at the bottom between 17.67 and 31.33, font height 11.08. */
struct SideChainFixture : ::testing::Test
{
    SideChainButtonLAF laf;
    juce::ToggleButton button { "Ext S/C" };

    SideChainFixture() { button.setSize (49, 28); }

    juce::Image draw (ButtonState state)
    {
        setState (button, state);
        return drawButton (laf, button);
    }

    // 41 / 3.7 ≈ 11.08 is the frame's width over 3.7; the text uses the regular weight and is
    // centred in the frame's rectangle.
    static juce::Image expectedText (const juce::String& text, juce::Colour colour)
    {
        return LafTest::render (49, 28, [&] (juce::Graphics& g)
                                {
            g.setFont (tahomaFont (41.0f / 3.7f));
            g.setColour (colour);
            g.drawText (text, juce::Rectangle<float> (4.0f, 4.0f, 41.0f, 20.0f), juce::Justification::centred, true); });
    }

    static void expectFrame (const juce::Image& image, juce::Colour colour, int tolerance = 2)
    {
        // The side edges share their rows with the text, so the top and
        // bottom edges pin the colour.
        const auto half = halfOnBlack (colour);
        // The top edge lies on y = 4 and is half-covered in rows 3 and 4; the bottom edge at 4 +
        // 20 = 24 is checked on each side of its 17.67 to 31.33 opening.
        EXPECT_TRUE (pixelNear (image, 24, 4, half, tolerance)); // top edge
        EXPECT_TRUE (pixelNear (image, 24, 3, half, tolerance));
        EXPECT_TRUE (pixelNear (image, 12, 24, half, tolerance)); // bottom edge, left part
        EXPECT_TRUE (pixelNear (image, 37, 24, half, tolerance)); // bottom edge, right part
        EXPECT_TRUE (pixelNear (image, 24, 24, black, 0));        // the opening
        EXPECT_TRUE (pixelNear (image, 24, 23, black, 0));
    }
};
} // namespace

TEST_F (SideChainFixture, OffShowsGreyFrameAndText)
{
    const auto image = draw ({ false, true });
    LafTest::save (image, "sidechain-49x28-off", 8);
    expectFrame (image, juce::Colour (0xff808080));
    EXPECT_TRUE (pixelNear (image, 4, 14, halfOnBlack (juce::Colour (0xff808080)), 2));  // left edge
    EXPECT_TRUE (pixelNear (image, 44, 14, halfOnBlack (juce::Colour (0xff808080)), 2)); // right edge
    EXPECT_TRUE (pixelNear (image, 6, 14, black, 0));                                    // no glow

    // This region lies clear of the frame, so only the label is compared.
    const juce::Rectangle<int> inside (9, 7, 31, 14);
    EXPECT_EQ (LafTest::differingPixels (image, expectedText ("S/C Off", juce::Colour (0xff808080)), inside), 0);
    EXPECT_GT (LafTest::differingPixels (image, expectedText ("S/C On", juce::Colour (0xff808080)), inside), 0);
    EXPECT_NEAR (laf.font.getHeight(), 41.0f / 3.7f, 1.0e-4f);
}

TEST_F (SideChainFixture, OnShowsBrightFrameTextAndGlow)
{
    const auto image = draw ({ true, true });
    LafTest::save (image, "sidechain-49x28-on", 8);

    // Only a lower bound is set, because the glow may add light to the edge's half-covered on
    // colour.
    EXPECT_GT (image.getPixelAt (4, 14).getRed(), halfOnBlack (juce::Colour (0xccf5f5f5)).getRed() - 2);
    EXPECT_GT (image.getPixelAt (6, 14).getRed(), 0); // glow inside the frame
    EXPECT_TRUE (pixelNear (image, 24, 24, black, 0));

    EXPECT_EQ (LafTest::differingPixels (image, expectedText ("S/C On", juce::Colour (0xccf5f5f5)), { 9, 7, 31, 14 }), 0);
}

TEST_F (SideChainFixture, DisabledShowsDisabledWithoutGlowWhateverTheToggle)
{
    for (auto on : { false, true })
    {
        SCOPED_TRACE (on);
        // The disabled look, with its "Disabled" label and no glow, must not depend on the toggle.
        const auto image = draw ({ on, false });
        LafTest::save (image, "sidechain-49x28-disabled", 8);
        expectFrame (image, juce::Colour (0xff504b43));
        EXPECT_TRUE (pixelNear (image, 6, 14, black, 0));
        EXPECT_EQ (LafTest::differingPixels (image, expectedText ("Disabled", juce::Colour (0xff504b43)), { 9, 7, 31, 14 }), 0);
    }
}

TEST_F (SideChainFixture, DisabledAncestorDisablesTheButton)
{
    juce::Component panel;
    panel.addAndMakeVisible (button);
    // Component::isEnabled also requires every parent to be enabled, so the button counts as
    // disabled here even though draw enables it.
    panel.setEnabled (false);

    const auto image = draw ({ true, true });
    EXPECT_EQ (LafTest::differingPixels (image, expectedText ("Disabled", juce::Colour (0xff504b43)), { 9, 7, 31, 14 }), 0);
}
