/*
 * Opens the editor through EditorFixture and checks its layout at full size (1000x700), at the
 * minimum (750x525) and at an in-between size, along with logo fitting, child stacking order,
 * resize limits and the editor's own background paint. Each test starts with openEditor, so its
 * timers are stopped and its settings file lives in the fixture's temporary folder. Calling
 * setSize lays the children out again and stores the resulting scale factor in that file, which
 * the size tests read back.
 */
#include "EditorFixture.h"

namespace
{
using R = juce::Rectangle<int>;

// One expected placement; the name is printed with any mismatch so a failure says which child
// moved.
struct PlacedChild
{
    const char* name;
    juce::Component* component;
    R expected;
};

// Each child is checked with its own EXPECT_EQ, so one run reports every misplaced child instead
// of stopping at the first.
void expectBounds (std::initializer_list<PlacedChild> children)
{
    for (const auto& c : children)
        EXPECT_EQ (c.component->getBounds(), c.expected) << c.name;
}

/** A stand-in logo with known bounds, to see where the layout fits it. */
std::unique_ptr<juce::Drawable> logoOfSize (float w, float h)
{
    // A path holding a single rectangle has drawable bounds of exactly (0, 0, w, h), so any change
    // the layout makes shows up only in the transform.
    auto logo = std::make_unique<juce::DrawablePath>();
    juce::Path p;
    p.addRectangle (0.0f, 0.0f, w, h);
    logo->setPath (p);
    return logo;
}

juce::Rectangle<float> placedBounds (juce::Drawable& d)
{
    // The drawable's own bounds mapped through the transform the layout gave it, which gives where
    // it actually sits in the editor.
    return d.getDrawableBounds().transformedBy (d.getTransform());
}
} // namespace

class EditorLayout : public EditorFixture
{
};

TEST_F (EditorLayout, FullSize)
{
    auto& e = openEditor();
    ASSERT_EQ (e.getWidth(), 1000);
    ASSERT_EQ (e.getHeight(), 700);

    // At full size the three bands are 266 wide with 1-pixel gaps between them (100 + 266 + 1 +
    // 266 + 1 + 266 = 900), filling the span between the two 100-wide side columns.
    expectBounds ({
        { "masterInSlider", &e.masterInSlider, R (0, 511, 100, 154) },
        { "masterOutSlider", &e.masterOutSlider, R (900, 511, 100, 154) },
        { "masterInLabel", &e.masterInLabel, R (0, 454, 100, 154) },
        { "masterOutLabel", &e.masterOutLabel, R (900, 454, 100, 154) },
        { "lowBand", &e.lowBand, R (100, 49, 266, 462) },
        { "midBand", &e.midBand, R (367, 49, 266, 462) },
        { "highBand", &e.highBand, R (634, 49, 266, 462) },
        { "autoGainButton", &e.autoGainButton, R (914, 670, 71, 25) },
        { "oversamplingButton", &e.oversamplingButton, R (0, 670, 25, 25) },
        { "os4xButton", &e.os4xButton, R (25, 670, 25, 25) },
        { "os8xButton", &e.os8xButton, R (50, 670, 25, 25) },
        { "masterBypassButton", &e.masterBypassButton, R (932, 10, 35, 35) },
        { "inputMeter", &e.inputMeter, R (0, 49, 100, 462) },
        { "outputMeter", &e.outputMeter, R (900, 49, 100, 462) },
        { "frequencyVisualizer", &e.frequencyVisualizer, R (108, 517, 784, 142) },
        // Never laid out: they only carry the crossover parameters.
        { "lowCrossoverSlider", &e.lowCrossoverSlider, R() },
        { "highCrossoverSlider", &e.highCrossoverSlider, R() },
    });

    // The label fonts at scale 1 are the reference for the scaled sizes checked below.
    EXPECT_FLOAT_EQ (e.masterInLabel.getFont().getHeight(), 14.0f);
    EXPECT_TRUE (e.masterInLabel.getFont().isBold());
    EXPECT_FLOAT_EQ (e.masterOutLabel.getFont().getHeight(), 14.0f);
}

TEST_F (EditorLayout, MinimumSize)
{
    auto& e = openEditor();
    // 750 is 0.75 of 1000, the smallest size the constrainer allows.
    e.setSize (750, 525);

    // The middle band is 198 wide against 200 for the outer bands, so the two 1-pixel gaps still
    // fit in 600 pixels: 75 + 200 + 1 + 198 + 1 + 200 = 675.
    expectBounds ({
        { "lowBand", &e.lowBand, R (75, 36, 200, 348) },
        { "midBand", &e.midBand, R (276, 36, 198, 348) },
        { "highBand", &e.highBand, R (475, 36, 200, 348) },
        { "autoGainButton", &e.autoGainButton, R (685, 503, 53, 18) },
        { "oversamplingButton", &e.oversamplingButton, R (0, 503, 18, 18) },
        { "os4xButton", &e.os4xButton, R (18, 503, 18, 18) },
        { "os8xButton", &e.os8xButton, R (36, 503, 18, 18) },
        { "masterBypassButton", &e.masterBypassButton, R (700, 8, 25, 25) },
        { "frequencyVisualizer", &e.frequencyVisualizer, R (81, 388, 588, 107) },
        { "masterInSlider", &e.masterInSlider, R (0, 384, 75, 115) },
        { "inputMeter", &e.inputMeter, R (0, 36, 75, 348) },
    });

    // 14 * 0.75 = 10.5, and the expected height is 10.
    EXPECT_FLOAT_EQ (e.masterInLabel.getFont().getHeight(), 10.0f);
    EXPECT_EQ (e.applicationProperties.getCommonSettings (true)->getDoubleValue ("scaleFactor"), 0.75);
}

TEST_F (EditorLayout, InBetweenSizeStoresTheSinglePrecisionQuotient)
{
    auto& e = openEditor();
    e.setSize (873, 611);

    auto* settings = e.applicationProperties.getCommonSettings (true);
    // The quotient 873 / 1000 is held as a float, so the stored text is 0.873f widened to double
    // rather than "0.873".
    EXPECT_EQ (settings->getValue ("scaleFactor"), "0.8730000257492065");
    EXPECT_EQ (settings->getDoubleValue ("scaleFactor"), (double) 0.873f);

    EXPECT_EQ (e.lowBand.getWidth(), 233);
    // Here too the middle band is narrower by two pixels than the outer ones.
    EXPECT_EQ (e.midBand.getWidth(), 231);
    EXPECT_EQ (e.highBand.getWidth(), 233);
    // 14 * 0.873 is about 12.2, and the expected height is 12.
    EXPECT_FLOAT_EQ (e.masterInLabel.getFont().getHeight(), 12.0f);
}

TEST_F (EditorLayout, LogosFitTheirHeaderAreas)
{
    auto& e = openEditor();

    // The embedded logos load and stay inside their header areas.
    ASSERT_FALSE (e.makerLogo->getDrawableBounds().isEmpty());
    ASSERT_FALSE (e.productLogo->getDrawableBounds().isEmpty());
    // The expanded() margin of 1e-3 allows for float error in the logos' transforms.
    EXPECT_TRUE (juce::Rectangle<float> (14.0f, 14.0f, 306.0f, 21.0f).expanded (1e-3f).contains (placedBounds (*e.makerLogo)));
    EXPECT_TRUE (juce::Rectangle<float> (16.0f, 16.0f, 968.0f, 17.0f).expanded (1e-3f).contains (placedBounds (*e.productLogo)));
    e.makerLogo = logoOfSize (300.0f, 100.0f);
    e.productLogo = logoOfSize (400.0f, 100.0f);

    // Lays out again so that the replaced logos get fitted.
    e.resized();

    // Maker logo: area (14, 14, 306, 21), at its left edge, centred vertically.
    const auto maker = placedBounds (*e.makerLogo);
    EXPECT_NEAR (maker.getX(), 14.0f, 1e-3f);
    EXPECT_NEAR (maker.getY(), 14.0f, 1e-3f);
    EXPECT_NEAR (maker.getHeight(), 21.0f, 1e-3f);
    // A 300x100 logo scaled to the 21-pixel height gives a factor of 0.21, so it is 63 wide.
    EXPECT_NEAR (maker.getWidth(), 63.0f, 1e-3f);

    // Product logo: area (16, 16, 968, 17), centred both ways.
    const auto product = placedBounds (*e.productLogo);
    EXPECT_NEAR (product.getHeight(), 17.0f, 1e-3f);
    // A 400x100 logo at a height of 17 gives a factor of 0.17, so it is 68 wide, centred at 16 +
    // 968 / 2 = 500.
    EXPECT_NEAR (product.getWidth(), 68.0f, 1e-3f);
    EXPECT_NEAR (product.getCentreX(), 500.0f, 1e-3f);
    EXPECT_NEAR (product.getY(), 16.0f, 1e-3f);
}

TEST_F (EditorLayout, ChildrenStackInConstructionOrder)
{
    auto& e = openEditor();

    const juce::Component* expected[] = {
        e.makerLogo.get(),
        e.productLogo.get(),
        &e.lowBand,
        &e.midBand,
        &e.highBand,
        &e.frequencyVisualizer,
        &e.masterInLabel,
        &e.masterOutLabel,
        &e.autoGainButton,
        &e.oversamplingButton,
        &e.os4xButton,
        &e.os8xButton,
        &e.masterBypassButton,
        &e.masterInSlider,
        &e.masterOutSlider,
        &e.lowCrossoverSlider,
        &e.highCrossoverSlider,
        &e.inputMeter,
        &e.outputMeter
    };

    // The extra child is the corner resizer, which comes after every child in the list.
    ASSERT_EQ (e.getNumChildComponents(), (int) std::size (expected) + 1);

    for (int i = 0; i < (int) std::size (expected); ++i)
        EXPECT_EQ (e.getChildComponent (i), expected[i]) << i;

    // Last and on top: the corner resizer, in the bottom right corner.
    auto* corner = e.getChildComponent ((int) std::size (expected));
    EXPECT_NE (dynamic_cast<juce::ResizableCornerComponent*> (corner), nullptr);
    // An 18x18 square flush with the corner: 1000 - 18 = 982 and 700 - 18 = 682.
    EXPECT_EQ (corner->getBounds(), R (982, 682, 18, 18));
}

TEST_F (EditorLayout, ResizingKeepsTenToSevenWithinTheLimits)
{
    auto& e = openEditor();
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1000.0 / 700.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 750);
    EXPECT_EQ (constrainer->getMinimumHeight(), 525);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1000);
    EXPECT_EQ (constrainer->getMaximumHeight(), 700);
    EXPECT_TRUE (e.isResizable());

    struct Case
    {
        R requested, expected;
    };

    // A request that is too large is clamped to the maximum and one that is too small to the
    // minimum, while 800x560, already 10:7 and within the limits, is kept unchanged.
    const Case cases[] = {
        { R (0, 0, 2000, 1400), R (0, 0, 1000, 700) },
        { R (0, 0, 300, 210), R (0, 0, 750, 525) },
        { R (0, 0, 800, 560), R (0, 0, 800, 560) },
    };

    for (const auto& c : cases)
    {
        e.setBoundsConstrained (c.requested);
        EXPECT_EQ (e.getBounds(), c.expected) << c.requested;
    }
}

TEST_F (EditorLayout, PaintsBackgroundBoxesHeaderAndFooter)
{
    auto& e = openEditor();

    juce::Image image (juce::Image::ARGB, 1000, 700, true);
    {
        juce::Graphics g (image);
        // Only the editor's own paint runs, with no children drawn, so each pixel shows the
        // background alone.
        e.paint (g);
    }

    struct Pixel
    {
        int x, y;
        juce::uint32 argb;
        const char* what;
    };

    // The pixels are taken in pairs on either side of each box edge; for example, the left box
    // spans x 2 to 97 and the band display box starts at y 512, spanning x 101 to 898.
    const Pixel pixels[] = {
        { 500, 20, 0xff000000, "header" },
        { 500, 48, 0xff000000, "header, last row" },
        { 500, 665, 0xff000000, "footer, first row" },
        { 10, 699, 0xff000000, "footer" },
        { 1, 300, 0xff0b0b0c, "left of the left box" },
        { 2, 300, 0xff1e1f21, "left box, left edge" },
        { 97, 300, 0xff1e1f21, "left box, right edge" },
        { 98, 300, 0xff0b0b0c, "right of the left box" },
        { 901, 300, 0xff0b0b0c, "left of the right box" },
        { 902, 300, 0xff1e1f21, "right box" },
        { 500, 512, 0xff1e1f21, "band display box, top edge" },
        { 500, 511, 0xff0b0b0c, "above the band display box" },
        { 100, 600, 0xff0b0b0c, "left of the band display box" },
        { 101, 600, 0xff1e1f21, "band display box, left edge" },
        { 898, 600, 0xff1e1f21, "band display box, right edge" },
        { 899, 600, 0xff0b0b0c, "right of the band display box" },
        { 366, 300, 0xff0b0b0c, "gap beside the middle panel" },
    };

    for (const auto& p : pixels)
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), p.argb) << p.what << " at " << p.x << ", " << p.y;
}
