/*
 * Checks the text ValueDisplayScreen shows in its two modes and its font sizing. They also check
 * that drawing is buffered from construction and that empty text paints only a dark background.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/ValueDisplayScreen.h"

TEST (WidgetValueDisplay, TextMode)
{
    const struct
    {
        const char* value;
        const char* shown;
    } cases[] = { { "9999", "Auto" }, { "2.5", "2.5" }, { "80", "80" }, { "", "" }, { "99990", "99990" }, { "9999 ms", "9999 ms" }, { "999", "999" } };

    ValueDisplayScreen display;

    for (const auto& c : cases)
    {
        display.valueText = c.value;
        EXPECT_EQ (display.getDisplayText(), juce::String (c.shown)) << c.value;
    }
}

TEST (WidgetValueDisplay, NoteValueMode)
{
    const struct
    {
        float index;
        const char* shown;
    } cases[] = { { 0.0f, "1/32" }, { 1.0f, "1/16" }, { 2.0f, "1/8" }, { 3.0f, "1/4" }, { 4.0f, "1/2" }, { 5.0f, "1/1" }, { 6.0f, "6.000000" }, { 1.5f, "1.500000" }, { -1.0f, "-1.000000" } };

    ValueDisplayScreen display;
    display.showsNoteValue = true;
    display.valueText = "9999"; // ignored in this mode

    for (const auto& c : cases)
    {
        display.noteIndex = c.index;
        EXPECT_EQ (display.getDisplayText(), juce::String (c.shown)) << c.index;
    }
}

TEST (WidgetValueDisplay, FontHeights)
{
    EXPECT_FLOAT_EQ (ValueDisplayScreen::fontHeightFor (40.0f, 20.0f), 11.0f);
    EXPECT_NEAR (ValueDisplayScreen::fontHeightFor (20.0f, 10.0f), 5.5556f, 1.0e-3f);
    // With a tall box, the result is the first argument divided by 3.5: 30 / 3.5 ≈ 8.57.
    EXPECT_NEAR (ValueDisplayScreen::fontHeightFor (30.0f, 40.0f), 30.0f / 3.5f, 1.0e-5f);
}

TEST (WidgetValueDisplay, StartsInTextModeAndCachesItsDrawing)
{
    ValueDisplayScreen display;
    EXPECT_FALSE (display.showsNoteValue);
    EXPECT_EQ (display.noteIndex, 0.0f);
    EXPECT_TRUE (display.valueText.isEmpty());
    // A non-null cached image means the screen buffers its drawing from the moment it is built.
    EXPECT_NE (display.getCachedComponentImage(), nullptr);
}

TEST (WidgetValueDisplay, EmptyTextShowsOnlyTheBackground)
{
    ValueDisplayScreen display;
    display.setBounds (0, 0, 40, 20);

    const auto blank = widgettest::render (display);
    // With no text only dim background remains (below 0x60), while "9999" adds a bright pixel
    // above 0x90.
    EXPECT_LT (widgettest::maxBrightness (blank, blank.getBounds()), 0x60);

    display.valueText = "9999";
    const auto withText = widgettest::render (display);
    EXPECT_GT (widgettest::maxBrightness (withText, withText.getBounds()), 0x90);
}
