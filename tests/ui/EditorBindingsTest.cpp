/*
 * Checks that every slider and button in the editor is tied to exactly one processor parameter,
 * and that values flow both ways between them. Two tables map parameter keys to functions that
 * reach a control inside a given editor. Each table holds a few master entries plus one entry per
 * band for each per-band member pointer. The tests look controls up through these tables after
 * opening the editor from the fixture. One test instead walks the component tree to find the
 * controls independently of the tables, moves each one, and identifies the parameter that changed.
 * Other tests cover values on opening, the 4x/8x radio pairing, and silence once the editor is
 * destroyed.
 */
#include "EditorFixture.h"
#include "engine/FloatEquality.h"

#include <functional>
#include <set>
#include <vector>

namespace
{
// Pairs a parameter key with a function that picks the matching slider out of whichever editor it
// is given, so the table can be built before any editor exists.
struct SliderBinding
{
    ParamKey::Key key;
    std::function<juce::Slider&(BaseAudioProcessorEditor&)> control;
};

// The same pairing for buttons, so toggles are checked apart from sliders.
struct ButtonBinding
{
    ParamKey::Key key;
    std::function<juce::Button&(BaseAudioProcessorEditor&)> control;
};

/** Every slider and button below the component, at any depth. */
void collectControls (juce::Component& component, std::vector<juce::Component*>& controls)
{
    // Depth-first: a control is recorded before its children, and the recursion also descends into
    // sliders and buttons, so controls nested inside another control are found too.
    for (auto* child : component.getChildren())
    {
        if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr)
            controls.push_back (child);
        collectControls (*child, controls);
    }
}

// Index 0 is low and 1 is mid; any other index, not just 2, yields the high band.
BandParameters& band (BaseAudioProcessorEditor& e, int index)
{
    return index == 0 ? e.lowBand : (index == 1 ? e.midBand : e.highBand);
}

std::vector<SliderBinding> sliderBindings()
{
    // Master controls, which have no per-band counterpart.
    std::vector<SliderBinding> table {
        { ParamKey::lowMidCrossover, [] (auto& e) -> juce::Slider&
          { return e.lowCrossoverSlider; } },
        { ParamKey::midHighCrossover, [] (auto& e) -> juce::Slider&
          { return e.highCrossoverSlider; } },
        { ParamKey::masterIn, [] (auto& e) -> juce::Slider&
          { return e.masterInSlider; } },
        { ParamKey::masterOut, [] (auto& e) -> juce::Slider&
          { return e.masterOutSlider; } },
    };

    // Member pointers let one row name the same slider in every band. The loop below expands each
    // of these 9 rows into three bindings, giving 27 entries that join the 4 master ones for 31 in
    // all.
    const std::pair<BandParam, juce::Slider BandParameters::*> perBand[] = {
        { BandParam::threshold, &BandParameters::thresholdSlider },
        { BandParam::ratio, &BandParameters::ratioSlider },
        { BandParam::attack, &BandParameters::attackSlider },
        { BandParam::release, &BandParameters::releaseSlider },
        { BandParam::syncChoices, &BandParameters::syncChoiceSlider },
        { BandParam::mix, &BandParameters::mixSlider },
        { BandParam::drive, &BandParameters::driveSlider },
        { BandParam::output, &BandParameters::outputSlider },
        { BandParam::output2, &BandParameters::output2Slider },
    };

    for (const auto& [parameter, member] : perBand)
        for (int b = 0; b < 3; ++b)
            table.push_back ({ bandKey (parameter, b), [b, member = member] (auto& e) -> juce::Slider&
                               { return band (e, b).*member; } });

    return table;
}

std::vector<ButtonBinding> buttonBindings()
{
    std::vector<ButtonBinding> table {
        { ParamKey::autoMakeupMaster, [] (auto& e) -> juce::Button&
          { return e.autoGainButton; } },
        { ParamKey::oversamplingMaster, [] (auto& e) -> juce::Button&
          { return e.oversamplingButton; } },
        { ParamKey::os4xMaster, [] (auto& e) -> juce::Button&
          { return e.os4xButton; } },
        { ParamKey::os8xMaster, [] (auto& e) -> juce::Button&
          { return e.os8xButton; } },
        { ParamKey::masterBypass, [] (auto& e) -> juce::Button&
          { return e.masterBypassButton; } },
    };

    // Six per-band toggles expand to 18 bindings, which join the five master buttons for 23. With
    // the 31 sliders, that is the 54 controls the first test finds in the editor.
    const std::pair<BandParam, juce::ToggleButton BandParameters::*> perBand[] = {
        { BandParam::bypass, &BandParameters::bypassButton },
        { BandParam::solo, &BandParameters::soloButton },
        { BandParam::autoMakeup, &BandParameters::autoButton },
        { BandParam::sidechain, &BandParameters::sideChainButton },
        { BandParam::syncRelease, &BandParameters::syncButton },
        { BandParam::shouldOverdrive, &BandParameters::overdriveButton },
    };

    for (const auto& [parameter, member] : perBand)
        for (int b = 0; b < 3; ++b)
            table.push_back ({ bandKey (parameter, b), [b, member = member] (auto& e) -> juce::Button&
                               { return band (e, b).*member; } });

    return table;
}
} // namespace

class EditorBindings : public EditorFixture
{
protected:
    // Maps the stored normalised value back into the parameter's real range, for comparison with a
    // slider that shows real units.
    float denormalised (ParamKey::Key key) { return param (key).convertFrom0to1 (param (key).getValue()); }
};

TEST_F (EditorBindings, FiftyFourControlsAreBound)
{
    // Found in the editor itself, not in the tables above: every slider and
    // button it holds, moved one at a time, moves exactly one parameter of
    // its own (a radio button may also turn its partner off), and no two
    // controls share one.
    auto& e = openEditor();
    std::vector<juce::Component*> controls;
    collectControls (e, controls);

    const auto& params = processor.getParameters();
    // Snapshot of every parameter's normalised value in the processor's order, compared before and
    // after each control is moved.
    auto values = [&params]
    {
        std::vector<float> v;
        for (auto* p : params)
            v.push_back (p->getValue());
        return v;
    };

    // Parameters already claimed by a control; a failed insertion means two controls drive one
    // parameter.
    std::set<juce::AudioProcessorParameter*> bound;

    for (auto* control : controls)
    {
        const auto before = values();
        auto* slider = dynamic_cast<juce::Slider*> (control);
        auto* button = dynamic_cast<juce::Button*> (control);

        if (slider != nullptr)
        {
            // Jumping to the far side of the slider's length guarantees a change. A slider at or
            // past the middle goes to 10%, and one below goes to 90%; for example, a proportion of
            // 0.3 moves to 0.9.
            const auto proportion = slider->valueToProportionOfLength (slider->getValue());
            slider->setValue (slider->proportionOfLengthToValue (proportion < 0.5 ? 0.9 : 0.1), juce::sendNotificationSync);
        }
        else
        {
            // Toggling with notification lets a radio button turn its partner off, which changes a
            // second parameter that the filter below must ignore.
            button->setToggleState (! button->getToggleState(), juce::sendNotification);
        }

        // The parameter that follows the control: for a button, the one that
        // changed to the button's new state.
        const auto after = values();
        std::vector<juce::AudioProcessorParameter*> moved;
        // For a button, a changed parameter counts only if it now reads on (>= 0.5) exactly when
        // the button is on, so a radio partner switched the other way is skipped.
        for (size_t i = 0; i < after.size(); ++i)
            if (! exactlyEqual (after[i], before[i]) && (slider != nullptr || (after[i] >= 0.5f) == button->getToggleState()))
                moved.push_back (params[(int) i]);

        SCOPED_TRACE ((slider != nullptr ? "slider " : "button ") + control->getName().toStdString()
                      + (moved.size() == 1 ? " of " + moved.front()->getName (100).toStdString() : ""));
        // ASSERT rather than EXPECT, because the next line reads moved.front().
        ASSERT_EQ (moved.size(), 1u) << "a control must move its own parameter and only that";
        EXPECT_TRUE (bound.insert (moved.front()).second) << "a second control moves the same parameter";

        // Back as it was, the way a host would set it, for the next control.
        for (size_t i = 0; i < before.size(); ++i)
            if (! exactlyEqual (after[i], before[i]))
                params[(int) i]->setValueNotifyingHost (before[i]);
        // Every parameter must be back at its exact value before the next control, so changes
        // never build up across iterations.
        ASSERT_EQ (values(), before);
    }

    // Both counts must be 54: no extra control found in the editor, and no control sharing a
    // parameter with another.
    EXPECT_EQ (controls.size(), 54u);
    EXPECT_EQ (bound.size(), 54u);
}

TEST_F (EditorBindings, SlidersAndParametersMoveEachOther)
{
    auto& e = openEditor();

    for (const auto& binding : sliderBindings())
    {
        SCOPED_TRACE (ParamNames().at (binding.key).toStdString());
        auto& slider = binding.control (e);
        auto& p = param (binding.key);

        // The slider's ends must equal the parameter's real range ends, or the two would disagree
        // about positions.
        EXPECT_DOUBLE_EQ (slider.getMinimum(), p.getNormalisableRange().start);
        EXPECT_DOUBLE_EQ (slider.getMaximum(), p.getNormalisableRange().end);

        // Parameter to control: the host's automation arrives on the message thread.
        p.setValueNotifyingHost (0.25f);
        EXPECT_NEAR (slider.getValue(), denormalised (binding.key), 1e-3);

        // Control to parameter.
        const auto target = p.convertFrom0to1 (p.convertTo0to1 (p.convertFrom0to1 (0.75f)));
        slider.setValue (target, juce::sendNotificationSync);
        EXPECT_NEAR (denormalised (binding.key), slider.getValue(), 1e-3);
        // Above 0.5 shows the parameter left the 0.25 set above and followed the slider.
        EXPECT_GT (p.getValue(), 0.5f);
    }
}

TEST_F (EditorBindings, TogglesAndParametersMoveEachOther)
{
    auto& e = openEditor();

    for (const auto& binding : buttonBindings())
    {
        SCOPED_TRACE (ParamNames().at (binding.key).toStdString());
        auto& button = binding.control (e);

        // "Auto Gain" shows every band's "Auto" on; keep it off here so each
        // band toggle shows its own parameter.
        setParam (ParamKey::autoMakeupMaster, 0.0f);

        // Parameter to button, on and then off.
        setParam (binding.key, 1.0f);
        EXPECT_TRUE (button.getToggleState());
        setParam (binding.key, 0.0f);
        EXPECT_FALSE (button.getToggleState());

        // Button to parameter.
        button.setToggleState (true, juce::sendNotification);
        EXPECT_TRUE (isOn (binding.key));
        button.setToggleState (false, juce::sendNotification);
        EXPECT_FALSE (isOn (binding.key));
    }
}

TEST_F (EditorBindings, ControlsOpenAtTheParameterValues)
{
    setParam (ParamKey::thresholdLow, 0.5f);
    setParam (ParamKey::output2Mid, 0.5f);
    setParam (ParamKey::soloHigh, 1.0f);
    setParam (ParamKey::os4xMaster, 0.0f); // on by default, would win over 8x
    setParam (ParamKey::os8xMaster, 1.0f);

    auto& e = openEditor();

    // The controls pick up the parameters when they are built, so the values set before opening
    // appear with no change made afterwards.
    EXPECT_NEAR (e.lowBand.thresholdSlider.getValue(), -30.0, 1e-4);
    EXPECT_NEAR (e.midBand.output2Slider.getValue(), 12.0, 1e-4);
    EXPECT_TRUE (e.highBand.soloButton.getToggleState());
    EXPECT_TRUE (e.os8xButton.getToggleState());
    EXPECT_FALSE (e.os4xButton.getToggleState());
}

TEST_F (EditorBindings, FourAndEightTimesAreOneRadioGroup)
{
    auto& e = openEditor();
    setParam (ParamKey::oversamplingMaster, 1.0f); // "OS" on, so both factor buttons are enabled

    // 4x is on by default, so clicking 8x must turn it off through the radio group.
    ASSERT_TRUE (e.os4xButton.getToggleState());
    click (e.os8xButton);

    EXPECT_TRUE (e.os8xButton.getToggleState());
    EXPECT_FALSE (e.os4xButton.getToggleState());
    EXPECT_TRUE (isOn (ParamKey::os8xMaster));
    EXPECT_FALSE (isOn (ParamKey::os4xMaster));

    click (e.os8xButton); // a radio button stays on when clicked again
    EXPECT_TRUE (isOn (ParamKey::os8xMaster));
}

TEST_F (EditorBindings, ParameterChangesAfterClosingReachNothing)
{
    openEditor();
    // The editor is destroyed while the processor lives on. The flag is cleared so that only
    // changes made after closing could set it.
    editor.reset();
    processor.oversamplingChangeRequested = false;

    // The attachments have unregistered: these must not call into the
    // destroyed controls, and without an editor nothing raises the request.
    for (const auto key : { ParamKey::lowMidCrossover, ParamKey::thresholdLow, ParamKey::bypassLow, ParamKey::autoMakeupLow, ParamKey::oversamplingMaster, ParamKey::os4xMaster, ParamKey::os8xMaster, ParamKey::masterBypass })
        setParam (key, 1.0f);

    EXPECT_FALSE (processor.oversamplingChangeRequested);
}
