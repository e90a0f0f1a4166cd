/*
 * Checks every named palette colour against a fixed ARGB value, one table row per colour. Each row
 * pairs the colour as returned by its palette function with the expected packed value, and a loop
 * compares the two so that any drift in a palette function fails the test.
 */
#include "LookAndFeelTestSupport.h"

#include "ui/lookandfeel/Palette.h"

using LafTest::hex;

namespace
{
// One table row: a label for failure messages, the colour under test and the value it must have.
struct Entry
{
    const char* name;
    juce::Colour colour;
    // Packed as 0xAARRGGBB, so the top byte is the alpha: 0xb2f5f5f5 is whitesmoke at alpha 0xb2.
    juce::uint32 argb;
};
} // namespace

// The reference values of every named colour. The editor's pixels are made of
// these, so a changed entry changes the picture: this table is where such a
// change has to be made on purpose.
TEST (LookAndFeelPaletteTest, EveryEntryHasItsReferenceValue)
{
    const Entry table[] = {
        { "black", Palette::black(), 0xff000000 },
        { "white", Palette::white(), 0xffffffff },
        { "grey", Palette::grey(), 0xff808080 },
        { "whitesmoke", Palette::whitesmoke(), 0xfff5f5f5 },
        { "indianred", Palette::indianred(), 0xffcd5c5c },
        { "red", Palette::red(), 0xffff0000 },
        { "transparentBlack", Palette::transparentBlack(), 0x00000000 },
        { "transparentWhite", Palette::transparentWhite(), 0x00ffffff },
        { "editorBackground", Palette::editorBackground(), 0xff0b0b0c },
        { "editorBox", Palette::editorBox(), 0xff1e1f21 },
        { "caption", Palette::caption(), 0xb2f5f5f5 },
        { "logo", Palette::logo(), 0xccffffff },
        { "masterBypassLit", Palette::masterBypassLit(), 0xe6f5f5f5 },
        { "accent", Palette::accent(), 0xffa0e7e5 },
        { "nearBlack", Palette::nearBlack(), 0xff1a1a1a },
        { "slate", Palette::slate(), 0xff222325 },
        { "lowBandDisplay", Palette::lowBandDisplay(), 0xff9f545b },
        { "midBandDisplay", Palette::midBandDisplay(), 0xff5799ef },
        { "highBandDisplay", Palette::highBandDisplay(), 0xff38c25a },
        { "lowBandKnob", Palette::lowBandKnob(), 0xff9f545b },
        { "midBandKnob", Palette::midBandKnob(), 0xff3e6daa },
        { "highBandKnob", Palette::highBandKnob(), 0xff288a40 },
        { "panelTop", Palette::panelTop(), 0xff404142 },
        { "panelBottom", Palette::panelBottom(), 0xff0f0f10 },
        { "panelRule", Palette::panelRule(), 0xff909192 },
        { "needle", Palette::needle(), 0xffba5353 },
        { "dimmedNeedle", Palette::dimmedNeedle(), 0xff713333 },
        { "disabledControl", Palette::disabledControl(), 0xff504b43 },
        { "buttonLit", Palette::buttonLit(), 0xffbaa680 },
        { "knobCentre", Palette::knobCentre(), 0xff1e1e1e },
    };

    // EXPECT rather than ASSERT lets the loop run on after a mismatch, so one run reports every
    // wrong entry.
    for (const auto& entry : table)
    {
        // Tags any failure inside this iteration with the colour's name, since the values alone do
        // not say which row failed.
        SCOPED_TRACE (entry.name);
        // Comparing the packed integers makes a change in alpha alone fail as well, not just a
        // change in red, green or blue.
        EXPECT_EQ (entry.colour.getARGB(), entry.argb) << hex (entry.colour) << " instead of " << hex (juce::Colour (entry.argb));
    }
}
