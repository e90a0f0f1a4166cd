#include "EditorFixture.h"

namespace
{
/** What one band panel shows, in the terms of the band-state rules. */
struct BandView
{
    bool knobs;   // the eight sliders other than Drive
    bool drive;   // Drive slider
    bool toggles; // "Auto", "Sync", "Ext S/C", "OD"
    bool bypass;
    bool solo;
    bool bright; // picture, needle and small meter
};

BandView viewOf (BandParameters& p)
{
    BandView v {};
    v.knobs = true;

    for (auto* s : p.sliders)
        if (s != &p.driveSlider)
            v.knobs = v.knobs && s->isEnabled();

    v.drive = p.driveSlider.isEnabled();
    v.toggles = p.autoButton.isEnabled() && p.syncButton.isEnabled() && p.sideChainButton.isEnabled() && p.overdriveButton.isEnabled();

    const auto anyToggle = p.autoButton.isEnabled() || p.syncButton.isEnabled() || p.sideChainButton.isEnabled() || p.overdriveButton.isEnabled();
    EXPECT_EQ (v.toggles, anyToggle) << "the four band toggles go together";

    v.bypass = p.bypassButton.isEnabled();
    v.solo = p.soloButton.isEnabled();

    // Dimmed: the needle darkened and the small meter's bar half transparent.
    const auto needleBright = p.vuMeter.needle.needleColour == juce::Colour (0xffba5353);
    const auto barBright = p.bandLevelMeter.bar.barColour.getAlpha() == 0xff;
    EXPECT_EQ (needleBright, barBright) << "needle and small meter dim together";
    v.bright = needleBright;
    return v;
}

void expectView (BandParameters& p, const BandView& expected, const char* band)
{
    SCOPED_TRACE (band);
    const auto v = viewOf (p);
    EXPECT_EQ (v.knobs, expected.knobs) << "knobs";
    EXPECT_EQ (v.drive, expected.drive) << "drive";
    EXPECT_EQ (v.toggles, expected.toggles) << "toggles";
    EXPECT_EQ (v.bypass, expected.bypass) << "bypass";
    EXPECT_EQ (v.solo, expected.solo) << "solo";
    EXPECT_EQ (v.bright, expected.bright) << "bright";
}

constexpr BandView activeBand { true, false, true, true, true, true };
constexpr BandView activeWithDrive { true, true, true, true, true, true };
constexpr BandView mutedBySolo { false, false, false, false, true, false };
constexpr BandView ownBypass { false, false, false, true, true, false };
constexpr BandView underMasterBypass { false, false, false, false, false, false };
} // namespace

class EditorBandStates : public EditorFixture
{
protected:
    /** The master controls: enabled unless Master Bypass; the factors also need "OS". */
    void expectMasterControls (bool enabled, bool factorsEnabled)
    {
        auto& e = *editor;

        for (juce::Component* c : std::initializer_list<juce::Component*> { &e.autoGainButton, &e.masterInSlider, &e.masterOutSlider, &e.lowCrossoverSlider, &e.highCrossoverSlider, &e.oversamplingButton })
            EXPECT_EQ (c->isEnabled(), enabled) << c->getName();

        EXPECT_EQ (e.os4xButton.isEnabled(), factorsEnabled);
        EXPECT_EQ (e.os8xButton.isEnabled(), factorsEnabled);
        EXPECT_TRUE (e.masterBypassButton.isEnabled());
    }
};

TEST_F (EditorBandStates, DefaultsEveryBandActiveFactorsOffWithoutOversampling)
{
    openEditor();

    for (auto* band : bands())
        expectView (*band, activeBand, band->bandLabel.getText().toRawUTF8());

    expectMasterControls (true, false);
}

TEST_F (EditorBandStates, MasterBypassDisablesEveryBandControlAndTheMasters)
{
    auto& e = openEditor();
    click (e.masterBypassButton);
    ASSERT_TRUE (isOn (ParamKey::masterBypass));

    for (auto* band : bands())
        expectView (*band, underMasterBypass, band->bandLabel.getText().toRawUTF8());

    expectMasterControls (false, false);

    click (e.masterBypassButton);
    for (auto* band : bands())
        expectView (*band, activeBand, band->bandLabel.getText().toRawUTF8());
}

TEST_F (EditorBandStates, SoloOnOneBandMutesTheOthers)
{
    auto& e = openEditor();
    click (e.lowBand.soloButton);
    ASSERT_TRUE (isOn (ParamKey::soloLow));

    expectView (e.lowBand, activeBand, "low");
    expectView (e.midBand, mutedBySolo, "mid");
    expectView (e.highBand, mutedBySolo, "high");
    expectMasterControls (true, false);

    // A second solo brings its band back.
    click (e.highBand.soloButton);
    expectView (e.highBand, activeBand, "high");
    expectView (e.midBand, mutedBySolo, "mid");
}

TEST_F (EditorBandStates, BypassedBandKeepsItsBypassAndSoloToggles)
{
    auto& e = openEditor();
    click (e.lowBand.bypassButton);
    ASSERT_TRUE (isOn (ParamKey::bypassLow));

    expectView (e.lowBand, ownBypass, "low");
    expectView (e.midBand, activeBand, "mid");
    expectView (e.highBand, activeBand, "high");

    click (e.lowBand.bypassButton);
    expectView (e.lowBand, activeBand, "low");
}

TEST_F (EditorBandStates, OverdriveOffDisablesOnlyDrive)
{
    auto& e = openEditor();
    click (e.midBand.overdriveButton);
    ASSERT_TRUE (isOn (ParamKey::shouldOverdriveMid));
    expectView (e.midBand, activeWithDrive, "mid with OD");

    click (e.midBand.overdriveButton);
    expectView (e.midBand, activeBand, "mid without OD");
}

TEST_F (EditorBandStates, OversamplingOffDisablesTheFactors)
{
    auto& e = openEditor();
    click (e.oversamplingButton);
    ASSERT_TRUE (isOn (ParamKey::oversamplingMaster));
    expectMasterControls (true, true);

    click (e.oversamplingButton);
    expectMasterControls (true, false);
}

TEST_F (EditorBandStates, OpeningWithParametersAlreadySet)
{
    setParam (ParamKey::soloMid, 1.0f);
    setParam (ParamKey::bypassHigh, 1.0f);
    setParam (ParamKey::oversamplingMaster, 1.0f);

    auto& e = openEditor();
    expectView (e.lowBand, mutedBySolo, "low");
    expectView (e.midBand, activeBand, "mid");
    expectView (e.highBand, { false, false, false, false, true, false }, "high");
    expectMasterControls (true, true);
}

TEST_F (EditorBandStates, DimmedBandsUseHalfAlphaBars)
{
    auto& e = openEditor();
    click (e.lowBand.soloButton);

    EXPECT_EQ (e.lowBand.bandLevelMeter.bar.barColour.getARGB(), 0xff713c41u);
    EXPECT_EQ (e.midBand.bandLevelMeter.bar.barColour.getARGB(), 0x803e6daau);
    EXPECT_EQ (e.highBand.bandLevelMeter.bar.barColour.getARGB(), 0x80288a40u);
    EXPECT_EQ (e.midBand.vuMeter.needle.needleColour.getARGB(), 0xff713333u);
}

class EditorAutoGain : public EditorFixture
{
protected:
    std::array<bool, 3> shownAuto()
    {
        return { editor->lowBand.autoButton.getToggleState(), editor->midBand.autoButton.getToggleState(), editor->highBand.autoButton.getToggleState() };
    }

    std::array<bool, 3> bandAutoParams() { return { isOn (ParamKey::autoMakeupLow), isOn (ParamKey::autoMakeupMid), isOn (ParamKey::autoMakeupHigh) }; }
};

TEST_F (EditorAutoGain, ShowsEveryBandAutomaticWithoutTouchingTheirParameters)
{
    setParam (ParamKey::autoMakeupMid, 1.0f);
    auto& e = openEditor();

    click (e.autoGainButton);
    ASSERT_TRUE (isOn (ParamKey::autoMakeupMaster));
    EXPECT_EQ (shownAuto(), (std::array<bool, 3> { true, true, true }));
    EXPECT_EQ (bandAutoParams(), (std::array<bool, 3> { false, true, false }));

    // Every band shows its automatic make-up knob.
    for (auto* band : bands())
        EXPECT_TRUE (band->outputSlider.isVisible());

    click (e.autoGainButton);
    EXPECT_EQ (shownAuto(), (std::array<bool, 3> { false, true, false }));
    EXPECT_EQ (bandAutoParams(), (std::array<bool, 3> { false, true, false }));
}

TEST_F (EditorAutoGain, ABandClickHandsControlBackToTheBands)
{
    for (int clicked = 0; clicked < 3; ++clicked)
    {
        SCOPED_TRACE (clicked);
        setParam (ParamKey::autoMakeupMaster, 0.0f);
        for (int band = 0; band < 3; ++band)
            setParam (bandKey (BandParam::autoMakeup, band), 0.0f);

        auto& e = openEditor();
        click (e.autoGainButton);
        ASSERT_TRUE (isOn (ParamKey::autoMakeupMaster));

        click (bands()[(size_t) clicked]->autoButton);

        std::array<bool, 3> expected { true, true, true };
        expected[(size_t) clicked] = false;

        EXPECT_FALSE (isOn (ParamKey::autoMakeupMaster));
        EXPECT_FALSE (e.autoGainButton.getToggleState());
        EXPECT_EQ (shownAuto(), expected);
        EXPECT_EQ (bandAutoParams(), expected);
        editor.reset();
    }
}

TEST_F (EditorAutoGain, WithoutAutoGainABandClickTogglesOnlyThatBand)
{
    auto& e = openEditor();
    click (e.midBand.autoButton);

    EXPECT_EQ (shownAuto(), (std::array<bool, 3> { false, true, false }));
    EXPECT_EQ (bandAutoParams(), (std::array<bool, 3> { false, true, false }));
    EXPECT_FALSE (isOn (ParamKey::autoMakeupMaster));

    click (e.midBand.autoButton);
    EXPECT_EQ (bandAutoParams(), (std::array<bool, 3> { false, false, false }));
}

class EditorOversamplingRequest : public EditorFixture
{
};

TEST_F (EditorOversamplingRequest, OpeningRaisesItThroughTheDefaultFourTimesButton)
{
    ASSERT_TRUE (isOn (ParamKey::os4xMaster));
    ASSERT_FALSE (processor.oversamplingChangeRequested);

    openEditor();
    EXPECT_TRUE (processor.oversamplingChangeRequested);
}

TEST_F (EditorOversamplingRequest, OpeningWithNoFactorOrSwitchOnLeavesItAlone)
{
    setParam (ParamKey::os4xMaster, 0.0f);
    openEditor();
    EXPECT_FALSE (processor.oversamplingChangeRequested);
}

TEST_F (EditorOversamplingRequest, RaisedByClicksAndByAutomationWhileOpen)
{
    auto& e = openEditor();

    struct Case
    {
        const char* what;
        std::function<void()> action;
        bool raises;
    };

    const Case cases[] = {
        { "click OS", [&]
          { click (e.oversamplingButton); },
          true },
        { "click 8x", [&]
          { click (e.os8xButton); },
          true },
        { "click 4x", [&]
          { click (e.os4xButton); },
          true },
        { "automate Oversampling Master", [&]
          { setParam (ParamKey::oversamplingMaster, isOn (ParamKey::oversamplingMaster) ? 0.0f : 1.0f); },
          true },
        { "automate OS 4X Master", [&]
          { setParam (ParamKey::os4xMaster, isOn (ParamKey::os4xMaster) ? 0.0f : 1.0f); },
          true },
        { "automate OS 8X Master", [&]
          { setParam (ParamKey::os8xMaster, isOn (ParamKey::os8xMaster) ? 0.0f : 1.0f); },
          true },
        { "click Master Bypass", [&]
          { click (e.masterBypassButton); },
          false },
        { "click Auto Gain", [&]
          { click (e.autoGainButton); },
          false },
        { "automate a band bypass", [&]
          { setParam (ParamKey::bypassMid, 1.0f); },
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setParam (ParamKey::masterBypass, 0.0f);
        processor.oversamplingChangeRequested = false;
        c.action();
        EXPECT_EQ (processor.oversamplingChangeRequested, c.raises);
    }
}

TEST_F (EditorOversamplingRequest, FactorClickWhileOversamplingIsOffStillRaisesIt)
{
    auto& e = openEditor();
    ASSERT_FALSE (isOn (ParamKey::oversamplingMaster));

    // The factor buttons are disabled while "OS" is off, so reach them the
    // way the host does ("4x" first, which would win over "8x").
    setParam (ParamKey::os4xMaster, 0.0f);
    processor.oversamplingChangeRequested = false;
    setParam (ParamKey::os8xMaster, 1.0f);
    EXPECT_TRUE (processor.oversamplingChangeRequested);
    EXPECT_TRUE (e.os8xButton.getToggleState());
}
