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

namespace
{
void expectArgb (juce::Colour actual, juce::uint32 expected)
{
    EXPECT_EQ (actual.getARGB(), expected) << hex (actual) << " instead of " << hex (juce::Colour (expected));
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
        expectArgb (juce::Colour (accent).darker (0.5f), arc);
    }
}

TEST (LookAndFeelColourTest, SliderLookAndFeelDefaults)
{
    GlowingSliderLAF glowing;
    EXPECT_FALSE (glowing.showValueText);
    EXPECT_EQ (glowing.valueSuffix, "Hz");
    expectArgb (glowing.bodyColour, 0xff000000);
    expectArgb (glowing.bodyColour.brighter (0.4f), 0xff484848);
    expectArgb (glowing.textColour, 0xff8b8b8b);
    expectArgb (glowing.disabledColour, 0xff504b43);
    expectArgb (glowing.glowColour, 0xffa0e7e5);

    InPlaceSliderLAF inPlace;
    expectArgb (inPlace.bodyColour, 0xff171717);
    expectArgb (inPlace.textColour, 0xfff5f5f5);
    expectArgb (inPlace.bodyColour.withLightness (0.1f), 0xff1a1a1a);
    expectArgb (inPlace.bodyColour.withLightness (0.2f), 0xff333333);
    expectArgb (inPlace.textColour.withLightness (0.5f), 0xff808080);
    expectArgb (inPlace.textColour.withLightness (0.7f), 0xffb2b2b2);
}

TEST (LookAndFeelColourTest, DerivedDrawingColours)
{
    const juce::Colour glow { 0xffa0e7e5 };
    expectArgb (glow.withAlpha (0.1f), 0x1aa0e7e5);
    expectArgb (glow.withLightness (1.5f).withAlpha (0.3f), 0x4cffffff);
    expectArgb (glow.withLightness (1.5f).withAlpha (0.15f), 0x26ffffff);
    expectArgb (juce::Colours::black.withLightness (0.1f), 0xff1a1a1a);
    expectArgb (juce::Colours::black.withLightness (0.6f), 0xff999999);
    expectArgb (juce::Colours::black.withAlpha (0.1f), 0x1a000000);
    expectArgb (juce::Colours::whitesmoke.withAlpha (0.5f), 0x80f5f5f5);
    expectArgb (juce::Colours::black.brighter (0.15f), 0xff212121);
}

TEST (LookAndFeelColourTest, ButtonLookAndFeelDefaults)
{
    OnlyTextButtonLAF text;
    expectArgb (text.textColour, 0xffb4b4b4);
    expectArgb (text.textColour.darker (0.6f), 0xff707070);
    EXPECT_FALSE (text.boxed);
    EXPECT_FALSE (text.underline);

    PowerButtonLAF power;
    EXPECT_FALSE (power.inverted);
    expectArgb (power.offColour, 0xff808080);
    expectArgb (power.offColour.withAlpha ((juce::uint8) 0x99), 0x99808080);
    expectArgb (power.onColour, 0xffbaa680);

    SideChainButtonLAF sideChain;
    expectArgb (sideChain.onColour, 0xccf5f5f5);
    expectArgb (sideChain.disabledColour, 0xff504b43);
    expectArgb (sideChain.offColour, 0xff808080);

    SoloButtonLAF solo;
    expectArgb (solo.disabledColour, 0xff808080);
    expectArgb (solo.disabledColour.darker (0.6f), 0xff505050);
    expectArgb (solo.onColour, 0xffbaa680);
    expectArgb (juce::Colours::black.brighter (0.05f), 0xff0c0c0c);

    // The colours the owners give them.
    expectArgb (juce::Colours::whitesmoke.withAlpha (0.9f), 0xe6f5f5f5);
    expectArgb (juce::Colours::whitesmoke.withAlpha (0.7f), 0xb2f5f5f5);
    expectArgb (juce::Colours::whitesmoke.darker (0.2f), 0xffcccccc);
}
