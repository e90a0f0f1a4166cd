/*
 * Tests which band and master controls the editor enables, dims and shows under each combination
 * of master bypass, solo, band bypass, overdrive and oversampling. It then tests how the master
 * Auto Gain toggle interacts with the per-band Auto toggles, and how oversampling factor choices
 * reach the processor. viewOf reduces a band panel to a BandView of enabled groups and brightness,
 * and expectView compares that view field by field with named constant patterns. The oversampling
 * tests read each compressor's oversampler to learn the factor in use. They compare oversampler
 * pointers before and after a step to tell whether the oversamplers were rebuilt, and they call
 * the processor's timer callback by hand after delivering pending messages.
 */
#include "EditorFixture.h"

#include <array>
#include <functional>
#include <set>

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
    // Starting knobs at true and and-ing in each slider makes it true only when every non-Drive
    // slider is enabled; with no sliders it stays true.
    BandView v {};
    v.knobs = true;

    for (auto* s : p.sliders)
        if (s != &p.driveSlider)
            v.knobs = v.knobs && s->isEnabled();

    v.drive = p.driveSlider.isEnabled();
    v.toggles = p.autoButton.isEnabled() && p.syncButton.isEnabled() && p.sideChainButton.isEnabled() && p.overdriveButton.isEnabled();

    // Set against the all-of value above, the any-of value catches a panel where only some of the
    // four toggles are enabled.
    const auto anyToggle = p.autoButton.isEnabled() || p.syncButton.isEnabled() || p.sideChainButton.isEnabled() || p.overdriveButton.isEnabled();
    EXPECT_EQ (v.toggles, anyToggle) << "the four band toggles go together";

    v.bypass = p.bypassButton.isEnabled();
    v.solo = p.soloButton.isEnabled();

    // Dimmed: the needle darkened and the small meter's bar half transparent.
    const auto needleBright = p.vuMeter.needle.needleColour == juce::Colour (0xffba5353);
    const auto barBright = p.bandLevelMeter.bar.barColour.getAlpha() == 0xff;
    EXPECT_EQ (needleBright, barBright) << "needle and small meter dim together";
    // Brightness is taken from the needle alone once the check above has tied the bar to it.
    v.bright = needleBright;
    return v;
}

// Scopes every comparison under the band's name, so a failure shows both which panel and which
// field differ.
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

// Field order is knobs, drive, toggles, bypass, solo, bright. Drive is off in the default pattern
// because it follows the band's OD toggle.
constexpr BandView activeBand { true, false, true, true, true, true };
constexpr BandView activeWithDrive { true, true, true, true, true, true };
// A band muted by another band's solo keeps only its Solo button enabled, so it can still be
// soloed.
constexpr BandView mutedBySolo { false, false, false, false, true, false };
// A band in its own bypass keeps Bypass and Solo, while under master bypass nothing in the band is
// enabled.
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

        // Every master control except Master Bypass itself, which the check below requires to stay
        // enabled so the bypass can be undone.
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

    // The factor buttons start disabled because "OS" is off by default.
    expectMasterControls (true, false);
}

TEST_F (EditorBandStates, MasterBypassDisablesEveryBandControlAndTheMasters)
{
    auto& e = openEditor();
    click (e.masterBypassButton);
    ASSERT_TRUE (isOn (ParamKey::masterBypass));

    for (auto* band : bands())
        expectView (*band, underMasterBypass, band->bandLabel.getText().toRawUTF8());

    // Both flags are false: master bypass disables the factor buttons as well, whatever the state
    // of "OS".
    expectMasterControls (false, false);

    // A second click restores every band to the default pattern.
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
    // Two soloed bands are both active, and the unsoloed mid band stays muted.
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
    // With OD on, the Drive slider joins the other enabled knobs.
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
    // Bypassed and muted by mid's solo at once, the high band shows the same pattern as
    // mutedBySolo, with its Bypass button disabled too.
    expectView (e.highBand, { false, false, false, false, true, false }, "high");
    expectMasterControls (true, true);
}

TEST_F (EditorBandStates, DimmedBandsUseHalfAlphaBars)
{
    auto& e = openEditor();
    click (e.lowBand.soloButton);

    // With low soloed, only the low bar keeps alpha 0xff; the mid and high bars drop to alpha
    // 0x80, and the mid needle takes its darker colour.
    EXPECT_EQ (e.lowBand.bandLevelMeter.bar.barColour.getARGB(), 0xff713c41u);
    EXPECT_EQ (e.midBand.bandLevelMeter.bar.barColour.getARGB(), 0x803e6daau);
    EXPECT_EQ (e.highBand.bandLevelMeter.bar.barColour.getARGB(), 0x80288a40u);
    EXPECT_EQ (e.midBand.vuMeter.needle.needleColour.getARGB(), 0xff713333u);
}

class EditorAutoGain : public EditorFixture
{
protected:
    // What each band's Auto button shows, in low, mid, high order.
    std::array<bool, 3> shownAuto()
    {
        return { editor->lowBand.autoButton.getToggleState(), editor->midBand.autoButton.getToggleState(), editor->highBand.autoButton.getToggleState() };
    }

    // The stored per-band parameters, which can differ from what is shown while Auto Gain is on.
    std::array<bool, 3> bandAutoParams() { return { isOn (ParamKey::autoMakeupLow), isOn (ParamKey::autoMakeupMid), isOn (ParamKey::autoMakeupHigh) }; }
};

TEST_F (EditorAutoGain, ShowsEveryBandAutomaticWithoutTouchingTheirParameters)
{
    // Only mid's own parameter is on, so the shown state can be told apart from the stored state.
    setParam (ParamKey::autoMakeupMid, 1.0f);
    auto& e = openEditor();

    click (e.autoGainButton);
    ASSERT_TRUE (isOn (ParamKey::autoMakeupMaster));
    EXPECT_EQ (shownAuto(), (std::array<bool, 3> { true, true, true }));
    // Auto Gain shows all three bands on but leaves the stored band parameters as they were.
    EXPECT_EQ (bandAutoParams(), (std::array<bool, 3> { false, true, false }));

    // Every band shows its automatic make-up knob.
    for (auto* band : bands())
        EXPECT_TRUE (band->outputSlider.isVisible());

    click (e.autoGainButton);
    // Turning Auto Gain off shows the stored parameters again.
    EXPECT_EQ (shownAuto(), (std::array<bool, 3> { false, true, false }));
    EXPECT_EQ (bandAutoParams(), (std::array<bool, 3> { false, true, false }));
}

TEST_F (EditorAutoGain, ABandClickHandsControlBackToTheBands)
{
    // Each pass resets all four auto parameters and opens a fresh editor, which is closed at the
    // end of the pass, so one band's click cannot leak into the next pass.
    for (int clicked = 0; clicked < 3; ++clicked)
    {
        SCOPED_TRACE (clicked);
        setParam (ParamKey::autoMakeupMaster, 0.0f);
        for (int band = 0; band < 3; ++band)
            setParam (bandKey (BandParam::autoMakeup, band), 0.0f);

        auto& e = openEditor();
        click (e.autoGainButton);
        ASSERT_TRUE (isOn (ParamKey::autoMakeupMaster));

        // Under Auto Gain, a band click turns Auto Gain off and writes the shown state into every
        // band's parameter. The clicked band flips off from its shown on, and the others stay on;
        // for example, clicking mid gives {true, false, true}.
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

namespace
{
/** What the editor's "OS", "4x" and "8x" show, and the factor in use. */
struct OversamplingState
{
    bool os, four, eight;
    int factor;

    // Equality and the stream operator below let gtest compare states and print both sides on a
    // failure.
    bool operator== (const OversamplingState& other) const
    {
        return os == other.os && four == other.four && eight == other.eight && factor == other.factor;
    }
};

std::ostream& operator<< (std::ostream& os, const OversamplingState& s)
{
    return os << "OS " << s.os << ", 4x " << s.four << ", 8x " << s.eight << ", factor " << s.factor;
}
} // namespace

class EditorOversamplingRequest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The processor is prepared so its compressors have oversamplers to inspect.
        processor.prepareToPlay (48000.0, 256);
    }

    // Collecting each band's factor into a set catches bands that disagree; the first entry is
    // then read as the factor in use.
    OversamplingState state()
    {
        std::set<int> factors;
        for (auto& c : processor.compressors)
            factors.insert ((int) c.oversampler->getOversamplingFactor());

        EXPECT_EQ (factors.size(), 1u) << "the three bands run different factors";
        return { editor->oversamplingButton.getToggleState(), editor->os4xButton.getToggleState(), editor->os8xButton.getToggleState(), *factors.begin() };
    }

    // Raw addresses of the three installed oversamplers; any changed address means they were
    // replaced.
    std::array<const void*, 3> installed() const
    {
        return { processor.compressors[0].oversampler.get(), processor.compressors[1].oversampler.get(), processor.compressors[2].oversampler.get() };
    }
};

TEST_F (EditorOversamplingRequest, OpeningChangesNeitherTheFactorInUseNorItsOversamplers)
{
    // The processor's timer installs the factor the parameters name whether
    // or not an editor is open. Opening the editor must not move it (by
    // writing a factor parameter) nor have the oversamplers in use rebuilt,
    // which would reset them under the audio; the buttons show the factor.
    struct Case
    {
        float os, four, eight;
        OversamplingState expected;
    };

    // In this order: the processor keeps the 2x oversamplers it was built
    // with until a factor is named, then whatever it installed last.
    const Case cases[] = {
        { 0.0f, 1.0f, 0.0f, { false, true, false, 2 } }, // the defaults
        { 1.0f, 0.0f, 0.0f, { true, false, false, 2 } },
        { 0.0f, 0.0f, 0.0f, { false, false, false, 2 } },
        { 1.0f, 1.0f, 0.0f, { true, true, false, 4 } },
        { 1.0f, 0.0f, 1.0f, { true, false, true, 8 } },
        { 1.0f, 1.0f, 1.0f, { true, true, false, 4 } },
        { 0.0f, 0.0f, 1.0f, { false, false, true, 4 } },
    };

    // The cases run in order on one processor, so a case's expected factor can depend on what the
    // previous case installed. The last case, OS off with 8x on, keeps the 4 installed by the case
    // before it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.os) + " / " + juce::String (c.four) + " / " + juce::String (c.eight));
        // The previous editor is closed before the parameters change, so only the processor's own
        // timer installs a factor before the snapshot is taken.
        editor.reset();
        setParam (ParamKey::oversamplingMaster, c.os);
        setParam (ParamKey::os4xMaster, c.four);
        setParam (ParamKey::os8xMaster, c.eight);
        processor.timerCallback();
        const auto before = installed();

        openEditor();
        // Pending messages are delivered and the timer runs again, so any request raised by
        // opening would take effect before the checks.
        deliverPendingMessages();
        processor.timerCallback();

        EXPECT_EQ (state(), c.expected);
        EXPECT_EQ (installed(), before);
    }
}

TEST_F (EditorOversamplingRequest, ClicksAndAutomationWhileOpenInstallTheChosenFactorAtTheNextTick)
{
    auto& e = openEditor();
    deliverPendingMessages();
    processor.timerCallback();
    ASSERT_EQ (state(), (OversamplingState { false, true, false, 2 }));

    struct Step
    {
        const char* what;
        std::function<void()> action;
        OversamplingState expected;
        bool rebuilt;
    };

    // Flips a parameter the way a host would, without touching the editor.
    auto toggle = [this] (ParamKey::Key key)
    { setParam (key, isOn (key) ? 0.0f : 1.0f); };

    // One session, step by step: each step, then the processor's tick.
    const Step steps[] = {
        { "click OS", [&]
          { click (e.oversamplingButton); },
          { true, true, false, 4 },
          true },
        { "click 8x", [&]
          { click (e.os8xButton); },
          { true, false, true, 8 },
          true },
        { "click 4x", [&]
          { click (e.os4xButton); },
          { true, true, false, 4 },
          true },
        { "automate Oversampling Master off", [&]
          { toggle (ParamKey::oversamplingMaster); },
          { false, true, false, 4 },
          false },
        { "automate OS 8X Master on while 4x is on", [&]
          { toggle (ParamKey::os8xMaster); },
          { false, true, false, 4 },
          false },
        { "automate Oversampling Master on: 4x wins", [&]
          { toggle (ParamKey::oversamplingMaster); },
          { true, true, false, 4 },
          false },
        { "automate OS 4X Master off", [&]
          { toggle (ParamKey::os4xMaster); },
          { true, false, true, 8 },
          true },
        { "click Master Bypass", [&]
          { click (e.masterBypassButton); },
          { true, false, true, 8 },
          false },
        { "click Auto Gain", [&]
          { click (e.autoGainButton); },
          { true, false, true, 8 },
          false },
        { "automate a band bypass", [&]
          { setParam (ParamKey::bypassMid, 1.0f); },
          { true, false, true, 8 },
          false },
    };

    // With OS off, flipping 8x installs nothing. Turning OS back on leaves 4x in charge, and only
    // switching 4x off installs 8. In these steps, rebuilt is true exactly when the factor
    // changes.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto before = installed();
        step.action();
        deliverPendingMessages();
        processor.timerCallback();

        EXPECT_EQ (state(), step.expected);
        EXPECT_EQ (installed() != before, step.rebuilt);
    }
}

TEST_F (EditorOversamplingRequest, FactorClickWhileOversamplingIsOffStillRaisesIt)
{
    auto& e = openEditor();
    ASSERT_FALSE (isOn (ParamKey::oversamplingMaster));

    // The factor buttons are disabled while "OS" is off, so reach them the
    // way the host does ("4x" first, which would win over "8x").
    setParam (ParamKey::os4xMaster, 0.0f);
    // Clearing the flag after the 4x change isolates the request raised by the 8x change alone.
    processor.oversamplingChangeRequested = false;
    setParam (ParamKey::os8xMaster, 1.0f);
    EXPECT_TRUE (processor.oversamplingChangeRequested);
    // The button follows the parameter even while it is disabled.
    EXPECT_TRUE (e.os8xButton.getToggleState());
}
