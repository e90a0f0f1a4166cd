/*
 * Renders each widget the way the editor configures it, with level meters, small band meters, VU
 * meters, a band display and value screens. Every rendered image must be bright somewhere, and the
 * results are written out as PNG files. The VU meters get hand-drawn face and glass pictures whose
 * scale marks come from the same MeterNeedle geometry the real needle uses. A composite sheet
 * places each widget's own rendered image at a fixed position.
 */
#include "WidgetTestSupport.h"
#include "support/TestPng.h"

#include "ui/widgets/FrequencyVisualizer.h"
#include "ui/widgets/Meter.h"
#include "ui/widgets/SmallMeter.h"
#include "ui/widgets/VUMeterBG.h"
#include "ui/widgets/ValueDisplayScreen.h"

// Renders every widget as the editor sets it up into PNG files for a visual
// check. Each also asserts that something was drawn at all.

namespace
{
/** A stand-in meter face with scale marks where the needle points. */
std::unique_ptr<juce::Drawable> makeFace (juce::Colour bandColour)
{
    juce::Image image (juce::Image::ARGB, 188, 125, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (bandColour.brighter (0.4f), 94.0f, 110.0f, bandColour.darker (0.6f), 0.0f, 0.0f, true));
    g.fillRoundedRectangle (0.0f, 0.0f, 188.0f, 125.0f, 4.0f);

    // A needle laid out at 184 x 122, the size VUMeterBG gives it at full panel size, supplies the
    // geometry, so the marks line up with where the rendered needle points.
    MeterNeedle geometry;
    geometry.setBounds (0, 0, 184, 122);
    g.setColour (juce::Colour (0xfff1f1f1));

    // Marks go every 2 dB from 0 to -20, eleven in all. Those at 0, -10 and -20 are 2 pixels wide
    // and the rest 1 pixel.
    for (int db = 0; db >= -20; db -= 2)
    {
        const auto pivot = geometry.getPivot();
        const auto tip = geometry.tipFor ((float) db);
        // Each mark runs from 92% of the way out to the tip itself.
        const auto inner = pivot + (tip - pivot) * 0.92f;
        g.drawLine (juce::Line<float> (inner, tip).withShortenedStart (0.0f), db % 10 == 0 ? 2.0f : 1.0f);
    }

    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

std::unique_ptr<juce::Drawable> makeGlass()
{
    juce::Image image (juce::Image::ARGB, 188, 125, true);
    juce::Graphics g (image);
    // The top 60 rows fade from white at 25% alpha to transparent, and the rest of the glass stays
    // clear.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.25f), 0.0f, 0.0f, juce::Colours::transparentWhite, 0.0f, 60.0f, false));
    g.fillRect (0, 0, 188, 60);
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

void expectNotBlank (const juce::Image& image)
{
    // Some channel must exceed 0x40 somewhere, so an all-dark or fully transparent render fails.
    EXPECT_GT (widgettest::maxBrightness (image, image.getBounds()), 0x40);
}
} // namespace

TEST (WidgetSnapshot, BandDisplay)
{
    FrequencyVisualizer display;
    display.setBounds (0, 0, 784, 142);
    display.lowCrossoverFrequency = 250.0f;
    display.highCrossoverFrequency = 3000.0f;
    display.bandLevels[0] = -12.0f;
    display.bandLevels[1] = -20.0f;
    display.bandLevels[2] = -35.0f;
    display.thresholds[0] = -18.0f;
    display.thresholds[1] = -24.0f;
    display.thresholds[2] = -30.0f;

    const auto image = widgettest::render (display);
    expectNotBlank (image);
    EXPECT_TRUE (TestPng::write (image, "widget_band_display"));
}

TEST (WidgetSnapshot, SheetOfMetersNeedleAndDisplays)
{
    Gui::Meter meter;
    meter.backgroundColour = juce::Colour (0xff1a1a1a);
    for (auto* bar : { &meter.leftBar, &meter.rightBar })
    {
        bar->backgroundColour = juce::Colour (0xff1a1a1a);
        bar->showPeak = true;
    }
    meter.setBarColour (juce::Colour (0xffa0e7e5));
    meter.setBounds (0, 0, 100, 462);
    meter.setLevels (-9.0f, -14.0f);
    meter.leftBar.timerCallback();
    meter.rightBar.timerCallback();
    // The bars tick once at -9 / -14 and are then set to -18 / -21 without a tick, so the render
    // shows state from both.
    meter.setLevels (-18.0f, -21.0f);

    Gui::Meter clipping;
    clipping.backgroundColour = juce::Colour (0xff1a1a1a);
    for (auto* bar : { &clipping.leftBar, &clipping.rightBar })
    {
        bar->backgroundColour = juce::Colour (0xff1a1a1a);
        bar->showPeak = true;
    }
    clipping.setBarColour (juce::Colour (0xffa0e7e5));
    clipping.setBounds (0, 0, 100, 462);
    // A left level of 0.4 dB is above 0 dB.
    clipping.setLevels (0.4f, -2.0f);
    clipping.leftBar.timerCallback();
    clipping.rightBar.timerCallback();

    Gui::SmallMeter small[3];
    const juce::uint32 bandColours[] = { 0xff9f545b, 0xff5799ef, 0xff38c25a };
    for (int b = 0; b < 3; ++b)
    {
        small[b].setBarColour (juce::Colour (bandColours[b]));
        small[b].frameColour = juce::Colours::black;
        small[b].bar.backgroundColour = juce::Colours::black;
        small[b].setActive (b != 2);
        small[b].setBounds (0, 0, 17, 99);
        // Band levels are -10, -22 and -34 dB, and the third band is drawn inactive.
        small[b].setLevel (-10.0f - 12.0f * (float) b);
        small[b].bar.timerCallback();
    }

    VUMeterBG vu (makeFace (juce::Colour (0xff5799ef)), makeGlass());
    vu.setBounds (0, 0, 188, 126);
    vu.needle.reductionLevel = -7.0f;
    vu.needle.timerCallback();
    // The needle's tick stores -7 as the held peak. -4 is set afterwards without a tick, so the
    // drawn level and held peak differ.
    vu.needle.reductionLevel = -4.0f;

    VUMeterBG dimmed (makeFace (juce::Colour (0xff9f545b)), makeGlass());
    dimmed.setBounds (0, 0, 188, 126);
    dimmed.setActive (false);
    // This meter never ticks, so it draws -12 with no peak taken from a tick.
    dimmed.needle.reductionLevel = -12.0f;

    ValueDisplayScreen displays[4];
    // According to the value display tests, "9999" shows as "Auto" and note index 2 as "1/8".
    displays[0].valueText = "9999";
    displays[1].valueText = "2.5";
    displays[2].showsNoteValue = true;
    displays[2].noteIndex = 2.0f;
    displays[3].valueText = "1000";
    for (auto& d : displays)
        d.setBounds (0, 0, 44, 18);

    juce::Image sheet (juce::Image::ARGB, 640, 480, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff0b0b0c));

        // Each widget is rendered into its own image, checked for content, then copied onto the
        // sheet at its position.
        auto place = [&] (juce::Component& c, int x, int y)
        {
            auto image = widgettest::render (c);
            expectNotBlank (image);
            g.drawImageAt (image, x, y);
        };

        place (meter, 8, 8);
        place (clipping, 116, 8);
        for (int b = 0; b < 3; ++b)
            place (small[b], 230 + 26 * b, 8);
        place (vu, 320, 8);
        place (dimmed, 320, 150);
        for (int i = 0; i < 4; ++i)
            place (displays[i], 230 + 52 * i, 300);
    }

    EXPECT_TRUE (TestPng::write (sheet, "widget_sheet"));
    EXPECT_TRUE (TestPng::write (widgettest::render (vu), "widget_vu_meter"));
    EXPECT_TRUE (TestPng::write (widgettest::render (meter), "widget_meter"));
}
