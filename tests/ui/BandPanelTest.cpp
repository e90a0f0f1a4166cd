/*
 * Tests the band panel, BandParameters: exact child bounds and fonts at the full 266 x 462 size,
 * what stays fixed at a smaller size and when shrunk to nothing, and which controls a new panel
 * shows. The BandPanelInEditor tests then drive panels inside a whole editor through their
 * parameters with EditorFixture's setParam, and check the knob swaps, the hold while a band is
 * bypassed, the read-out texts, the value displays and the auto-makeup knob.
 */
#include "EditorFixture.h"
#include "WidgetTestSupport.h"

namespace
{
using R = juce::Rectangle<int>;

// A panel outside any editor, built on an empty DrawableComposite. JUCE calls resized only when
// the size changes and a new component has none, so a non-zero size here lays the panel out.
std::unique_ptr<BandParameters> standalonePanel (int w, int h)
{
    auto panel = std::make_unique<BandParameters> (std::make_unique<juce::DrawableComposite>());
    panel->setSize (w, h);
    return panel;
}
} // namespace

TEST (BandPanelLayout, FullSizePanel)
{
    auto panel = standalonePanel (266, 462);
    auto& p = *panel;

    // Pairs with equal bounds are alternatives of which one shows at a time: outputSlider and
    // output2Slider, releaseSlider and syncChoiceSlider, releaseDisplay and syncDisplay, as the
    // visibility tests below show.
    const std::pair<juce::Component*, R> expected[] = {
        { &p.mixSlider, R (227, 51, 39, 98) },
        { &p.mixReadout, R (227, 149, 39, 15) },
        { &p.vuMeter, R (39, 38, 188, 126) },
        { &p.bandLevelMeter, R (14, 50, 17, 99) },
        { &p.thresholdSlider, R (28, 164, 82, 82) },
        { &p.outputSlider, R (156, 164, 82, 82) },
        { &p.output2Slider, R (156, 164, 82, 82) },
        { &p.ratioSlider, R (30, 309, 61, 61) },
        { &p.attackSlider, R (103, 309, 61, 61) },
        { &p.releaseSlider, R (175, 309, 61, 61) },
        { &p.syncChoiceSlider, R (175, 309, 61, 61) },
        { &p.soloButton, R (11, 9, 23, 23) },
        { &p.bypassButton, R (118, 185, 30, 31) },
        { &p.autoButton, R (116, 222, 35, 18) },
        { &p.syncButton, R (229, 364, 35, 18) },
        { &p.bandLabel, R (75, 1, 116, 30) },
        { &p.thresholdLabel, R (16, 256, 91, 16) },
        { &p.makeupLabel, R (160, 256, 79, 16) },
        { &p.ratioLabel, R (15, 294, 61, 16) },
        { &p.attackLabel, R (103, 294, 61, 16) },
        { &p.releaseLabel, R (190, 294, 61, 16) },
        { &p.mixLabel, R (214, 35, 61, 16) },
        { &p.levelReadout, R (4, 151, 42, 11) },
        { &p.driveSlider, R (45, 414, 172, 50) },
        { &p.overdriveButton, R (11, 423, 30, 31) },
        { &p.harmonicsLabel, R (81, 387, 103, 30) },
        { &p.sideChainButton, R (216, 425, 49, 28) },
        { &p.ratioDisplay, R (40, 366, 40, 20) },
        { &p.attackDisplay, R (113, 366, 40, 20) },
        { &p.releaseDisplay, R (185, 366, 40, 20) },
        { &p.syncDisplay, R (185, 366, 40, 20) },
    };

    // Name and component ID tell which child failed, since several share their bounds.
    for (const auto& [child, bounds] : expected)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName() << " " << child->getComponentID();

    // Expected font of one label: height, boldness and extra kerning factor.
    struct FontCase
    {
        juce::Label* label;
        float height;
        bool bold;
        float kerning;
    };

    const FontCase fonts[] = {
        { &p.levelReadout, 9.9f, false, 0.0f },
        { &p.mixReadout, 9.9f, false, 0.0f },
        { &p.ratioLabel, 11.0f, true, 0.0f },
        { &p.attackLabel, 11.0f, true, 0.0f },
        { &p.releaseLabel, 11.0f, true, 0.0f },
        { &p.mixLabel, 11.0f, true, 0.0f },
        { &p.thresholdLabel, 13.2f, false, 0.1f },
        { &p.makeupLabel, 13.2f, false, 0.1f },
        { &p.harmonicsLabel, 13.2f, false, 0.2f },
        { &p.bandLabel, 15.4f, false, 0.2f },
    };

    for (const auto& f : fonts)
    {
        SCOPED_TRACE (f.label->getName().toStdString());
        const auto font = f.label->getFont();
        EXPECT_NEAR (font.getHeight(), f.height, 1e-4f);
        EXPECT_EQ (font.isBold(), f.bold);
        EXPECT_NEAR (font.getExtraKerningFactor(), f.kerning, 1e-6f);
    }

    // Only these two typefaces are checked: the band title's by name, the captions' as the
    // platform's default sans-serif.
    EXPECT_EQ (p.bandLabel.getFont().getTypefaceName(), "Tahoma");
    EXPECT_EQ (p.thresholdLabel.getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
}

TEST (BandPanelLayout, FixedSizeTitlesDoNotScale)
{
    auto panel = standalonePanel (100, 200);
    // Fixed-size titles keep their size and stay centred: x = 100 / 2 - 116 / 2 = -8, as 266 / 2 -
    // 58 = 75 at full size and 0 - 58 = -58 at zero size.
    EXPECT_EQ (panel->bandLabel.getBounds(), R (-8, 1, 116, 30));
    EXPECT_EQ (panel->harmonicsLabel.getWidth(), 103);
    EXPECT_EQ (panel->harmonicsLabel.getHeight(), 30);
}

TEST (BandPanelLayout, EmptyPanelPlacesNothingNegative)
{
    // With no size, the knob area's width W - 20 and the bottom strip's
    // W - 2 and t3 - 2 would be negative; the layout takes them as 0. A
    // negative width or height given to setBounds would be taken as 0 there
    // too, so the sizes alone cannot show it: the positions can, since those
    // widths place the knobs, the bottom strip's controls and the Drive
    // slider's size. Every child but the two fixed-size titles has no area.
    // A new panel has no size already, and sizing it to none would not lay
    // it out: it is shrunk to nothing from a full size.
    auto panel = standalonePanel (266, 462);
    // A change from 266 x 462 to 0 x 0, so resized runs.
    panel->setSize (0, 0);
    auto& p = *panel;

    // driveSlider keeps a height of 6 but no width, so it still has no area.
    const std::pair<juce::Component*, R> expected[] = {
        { &p.mixSlider, R (0, 13, 0, 0) },
        { &p.mixReadout, R (0, 0, 0, 0) },
        { &p.vuMeter, R (0, 0, 0, 0) },
        { &p.bandLevelMeter, R (0, 0, 0, 0) },
        { &p.thresholdSlider, R (10, 0, 0, 0) },
        { &p.outputSlider, R (10, 0, 0, 0) },
        { &p.output2Slider, R (10, 0, 0, 0) },
        { &p.ratioSlider, R (10, 0, 0, 0) },
        { &p.attackSlider, R (10, 0, 0, 0) },
        { &p.releaseSlider, R (10, 0, 0, 0) },
        { &p.syncChoiceSlider, R (10, 0, 0, 0) },
        { &p.soloButton, R (0, 0, 0, 0) },
        { &p.bypassButton, R (10, 0, 0, 0) },
        { &p.autoButton, R (10, 0, 0, 0) },
        { &p.syncButton, R (10, 0, 0, 0) },
        { &p.bandLabel, R (-58, 1, 116, 30) },
        { &p.thresholdLabel, R (10, 0, 0, 0) },
        { &p.makeupLabel, R (10, 0, 0, 0) },
        { &p.ratioLabel, R (10, 0, 0, 0) },
        { &p.attackLabel, R (10, 0, 0, 0) },
        { &p.releaseLabel, R (10, 0, 0, 0) },
        { &p.mixLabel, R (0, 13, 0, 0) },
        { &p.levelReadout, R (0, 13, 0, 0) },
        { &p.driveSlider, R (1, -2, 0, 6) },
        { &p.overdriveButton, R (11, 7, 0, 0) },
        { &p.harmonicsLabel, R (-50, -29, 103, 30) },
        { &p.sideChainButton, R (1, 1, 0, 0) },
        { &p.ratioDisplay, R (10, 0, 0, 0) },
        { &p.attackDisplay, R (10, 0, 0, 0) },
        { &p.releaseDisplay, R (10, 0, 0, 0) },
        { &p.syncDisplay, R (10, 0, 0, 0) },
    };

    for (const auto& [child, bounds] : expected)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName() << " " << child->getComponentID();

    // Goes over every child, also those not listed above.
    for (auto* child : p.getChildren())
    {
        if (child != &p.bandLabel && child != &p.harmonicsLabel)
        {
            EXPECT_TRUE (child->getBounds().isEmpty()) << child->getName() << " " << child->getComponentID();
        }
    }
}

TEST (BandPanel, NewPanelShowsReleaseAndManualMakeupWithDriveDisabled)
{
    auto panel = standalonePanel (266, 462);

    // Defaults: the release knob rather than the sync choice, the manual makeup knob output2Slider
    // rather than outputSlider, and drive disabled.
    EXPECT_TRUE (panel->releaseSlider.isVisible());
    EXPECT_TRUE (panel->releaseDisplay.isVisible());
    EXPECT_TRUE (panel->output2Slider.isVisible());
    EXPECT_FALSE (panel->syncChoiceSlider.isVisible());
    EXPECT_FALSE (panel->syncDisplay.isVisible());
    EXPECT_FALSE (panel->outputSlider.isVisible());
    EXPECT_FALSE (panel->driveSlider.isEnabled());

    EXPECT_TRUE (panel->syncDisplay.showsNoteValue);
    EXPECT_FALSE (panel->releaseDisplay.showsNoteValue);

    // Captions start with their names as text; the read-outs show their
    // values from the start (no peak yet, Mix at its knob's start).
    for (auto* label : panel->labels)
    {
        if (label != &panel->levelReadout && label != &panel->mixReadout)
        {
            EXPECT_EQ (label->getText(), label->getName());
        }
    }

    EXPECT_EQ (panel->levelReadout.getText(), "-60 dB");
    EXPECT_EQ (panel->mixReadout.getText(), "0%");
}

// EditorFixture under a name of its own; openEditor, setParam, bands, param and
// deliverPendingMessages come from there.
class BandPanelInEditor : public EditorFixture
{
};

TEST_F (BandPanelInEditor, SyncAndAutoSwapTheirKnobs)
{
    openEditor();

    for (int band = 0; band < 3; ++band)
    {
        SCOPED_TRACE (band);
        // Each band has its own parameters through bandKey, and all three are set back to 0 at the
        // end of the iteration, so one band's checks do not carry over to the next.
        auto& p = *bands()[(size_t) band];

        setParam (bandKey (BandParam::syncRelease, band), 1.0f);
        EXPECT_TRUE (p.syncChoiceSlider.isVisible());
        EXPECT_TRUE (p.syncDisplay.isVisible());
        EXPECT_FALSE (p.releaseSlider.isVisible());
        EXPECT_FALSE (p.releaseDisplay.isVisible());
        // The Release caption stays for whichever of the two knobs shows.
        EXPECT_TRUE (p.releaseLabel.isVisible());

        setParam (bandKey (BandParam::autoMakeup, band), 1.0f);
        EXPECT_TRUE (p.outputSlider.isVisible());
        EXPECT_FALSE (p.output2Slider.isVisible());

        setParam (bandKey (BandParam::shouldOverdrive, band), 1.0f);
        EXPECT_TRUE (p.driveSlider.isEnabled());

        setParam (bandKey (BandParam::syncRelease, band), 0.0f);
        setParam (bandKey (BandParam::autoMakeup, band), 0.0f);
        setParam (bandKey (BandParam::shouldOverdrive, band), 0.0f);
        EXPECT_TRUE (p.releaseSlider.isVisible());
        EXPECT_FALSE (p.syncChoiceSlider.isVisible());
        EXPECT_FALSE (p.outputSlider.isVisible());
        EXPECT_TRUE (p.output2Slider.isVisible());
        EXPECT_FALSE (p.driveSlider.isEnabled());
    }
}

TEST_F (BandPanelInEditor, NothingChangesWhileBypassedAndEverythingAppliesAfter)
{
    openEditor();
    auto& p = editor->midBand;

    // Bypass is set first; the three switches after it must change nothing visible while it holds.
    setParam (ParamKey::bypassMid, 1.0f);
    setParam (ParamKey::syncReleaseMid, 1.0f);
    setParam (ParamKey::autoMakeupMid, 1.0f);
    setParam (ParamKey::shouldOverdriveMid, 1.0f);

    EXPECT_TRUE (p.releaseSlider.isVisible());
    EXPECT_FALSE (p.syncChoiceSlider.isVisible());
    EXPECT_TRUE (p.output2Slider.isVisible());
    EXPECT_FALSE (p.outputSlider.isVisible());

    // Lifting bypass applies all three held changes at once, including the drive enable that was
    // not checked while bypassed.
    setParam (ParamKey::bypassMid, 0.0f);

    EXPECT_FALSE (p.releaseSlider.isVisible());
    EXPECT_TRUE (p.syncChoiceSlider.isVisible());
    EXPECT_FALSE (p.output2Slider.isVisible());
    EXPECT_TRUE (p.outputSlider.isVisible());
    EXPECT_TRUE (p.driveSlider.isEnabled());
}

TEST_F (BandPanelInEditor, ReadOutTexts)
{
    openEditor();
    auto& p = editor->lowBand;

    struct Case
    {
        float peakDb;
        float mix;
        const char* level;
        const char* mixText;
    };

    // The level text drops the fraction towards zero rather than rounding: -12.9 shows -12, -0.4
    // shows 0, 3.7 shows 3; Mix 0.33 gives 33%.
    const Case cases[] = {
        { -12.9f, 0.33f, "-12 dB", "33%" },
        { -0.4f, 0.5f, "0 dB", "50%" },
        { -60.0f, 1.0f, "-60 dB", "100%" },
        { 3.7f, 0.0f, "3 dB", "0%" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        setParam (ParamKey::mixLow, c.mix); // 0 to 1

        // The held peak is shown when a level arrives (or the peak moves), not
        // by painting.
        p.bandLevelMeter.bar.peakLevel = c.peakDb;
        widgettest::render (p);
        // Each case's level differs from the text the previous case left, so this shows that
        // painting alone did not update it.
        EXPECT_NE (p.levelReadout.getText(), c.level);
        // The level passed is not what is shown: the read-out takes the held peak set above.
        p.setMeterLevel (-60.0f);

        EXPECT_EQ (p.levelReadout.getText(), c.level);
        EXPECT_EQ (p.mixReadout.getText(), c.mixText);
    }
}

TEST_F (BandPanelInEditor, ValueDisplaysShowTheListEntries)
{
    openEditor();
    auto& p = editor->highBand;

    // These list parameters take entry indexes: convertTo0to1 of 1 selects the second entry, and a
    // normalised 1.0 the last.
    setParam (ParamKey::ratioHigh, param (ParamKey::ratioHigh).convertTo0to1 (1.0f)); // second entry
    EXPECT_EQ (p.ratioDisplay.valueText, "2");

    setParam (ParamKey::attackHigh, 1.0f); // last entry
    EXPECT_EQ (p.attackDisplay.valueText, "9999");

    setParam (ParamKey::releaseHigh, param (ParamKey::releaseHigh).convertTo0to1 (2.0f)); // third entry
    EXPECT_EQ (p.releaseDisplay.valueText, "250");

    setParam (ParamKey::syncChoicesHigh, param (ParamKey::syncChoicesHigh).convertTo0to1 (2.0f));
    EXPECT_EQ (p.syncDisplay.noteIndex, 2.0f);

    // Moving other knobs leaves the displays alone.
    p.ratioDisplay.valueText = "untouched";
    setParam (ParamKey::thresholdHigh, 0.3f);
    setParam (ParamKey::output2High, 0.7f);
    setParam (ParamKey::driveHigh, 0.2f);
    EXPECT_EQ (p.ratioDisplay.valueText, "untouched");
}

TEST_F (BandPanelInEditor, AutoMakeupKnobFollowsTheEstimateAtEachTick)
{
    openEditor();
    auto& p = editor->lowBand;

    setParam (ParamKey::autoMakeupLow, 1.0f);
    // The estimate is set directly on the panel, so the test controls what followAutoMakeup copies
    // into the knob.
    p.autoMakeupDb = 4.5f;

    // Painting leaves the knob alone; the metering tick moves it.
    widgettest::render (p);
    EXPECT_NEAR (p.outputSlider.getValue(), 0.0, 1e-3);
    // The metering tick's step, called by hand: the knob takes the 4.5 dB estimate.
    p.followAutoMakeup();

    EXPECT_NEAR (p.outputSlider.getValue(), 4.5, 1e-3);

    // The parameter follows once the slider's asynchronous notification arrives.
    deliverPendingMessages();
    // The raw value is in the parameter's own range, where it matches the knob's 4.5.
    EXPECT_NEAR (processor.parameters.getRawParameterValue (ParamNames().at (ParamKey::outputLow))->load(), 4.5f, 1e-3f);
}

TEST_F (BandPanelInEditor, MeterLevelReachesTheSmallMeterBar)
{
    openEditor();
    editor->midBand.setMeterLevel (-23.5f);
    // setMeterLevel passes the level on to the small bar unchanged.
    EXPECT_EQ (editor->midBand.bandLevelMeter.bar.level, -23.5f);
}
