#include "EditorFixture.h"

#include <functional>

namespace
{
struct SliderBinding
{
    int key;
    std::function<juce::Slider&(BaseAudioProcessorEditor&)> control;
};

struct ButtonBinding
{
    int key;
    std::function<juce::Button&(BaseAudioProcessorEditor&)> control;
};

BandParameters& band (BaseAudioProcessorEditor& e, int index)
{
    return index == 0 ? e.lowBand : (index == 1 ? e.midBand : e.highBand);
}

std::vector<SliderBinding> sliderBindings()
{
    std::vector<SliderBinding> table {
        { 0, [] (auto& e) -> juce::Slider&
          { return e.lowCrossoverSlider; } },
        { 1, [] (auto& e) -> juce::Slider&
          { return e.highCrossoverSlider; } },
        { 66, [] (auto& e) -> juce::Slider&
          { return e.masterInSlider; } },
        { 65, [] (auto& e) -> juce::Slider&
          { return e.masterOutSlider; } },
    };

    const std::pair<int, juce::Slider BandParameters::*> perBand[] = {
        { 2, &BandParameters::thresholdSlider },
        { 5, &BandParameters::ratioSlider },
        { 8, &BandParameters::attackSlider },
        { 11, &BandParameters::releaseSlider },
        { 47, &BandParameters::syncChoiceSlider },
        { 17, &BandParameters::mixSlider },
        { 62, &BandParameters::driveSlider },
        { 20, &BandParameters::outputSlider },
        { 23, &BandParameters::output2Slider },
    };

    for (const auto& [firstKey, member] : perBand)
        for (int b = 0; b < 3; ++b)
            table.push_back ({ firstKey + b, [b, member = member] (auto& e) -> juce::Slider&
                               { return band (e, b).*member; } });

    return table;
}

std::vector<ButtonBinding> buttonBindings()
{
    std::vector<ButtonBinding> table {
        { 67, [] (auto& e) -> juce::Button&
          { return e.autoGainButton; } },
        { 68, [] (auto& e) -> juce::Button&
          { return e.oversamplingButton; } },
        { 69, [] (auto& e) -> juce::Button&
          { return e.os4xButton; } },
        { 70, [] (auto& e) -> juce::Button&
          { return e.os8xButton; } },
        { 71, [] (auto& e) -> juce::Button&
          { return e.masterBypassButton; } },
    };

    const std::pair<int, juce::ToggleButton BandParameters::*> perBand[] = {
        { 26, &BandParameters::bypassButton },
        { 29, &BandParameters::soloButton },
        { 32, &BandParameters::autoButton },
        { 41, &BandParameters::sideChainButton },
        { 44, &BandParameters::syncButton },
        { 59, &BandParameters::overdriveButton },
    };

    for (const auto& [firstKey, member] : perBand)
        for (int b = 0; b < 3; ++b)
            table.push_back ({ firstKey + b, [b, member = member] (auto& e) -> juce::Button&
                               { return band (e, b).*member; } });

    return table;
}
} // namespace

class EditorBindings : public EditorFixture
{
protected:
    float denormalised (int key) { return param (key).convertFrom0to1 (param (key).getValue()); }
};

TEST_F (EditorBindings, FiftyFourControlsAreBound)
{
    EXPECT_EQ (sliderBindings().size() + buttonBindings().size(), 54u);
}

TEST_F (EditorBindings, SlidersAndParametersMoveEachOther)
{
    auto& e = openEditor();

    for (const auto& binding : sliderBindings())
    {
        SCOPED_TRACE (ParamNames().at (binding.key).toStdString());
        auto& slider = binding.control (e);
        auto& p = param (binding.key);

        EXPECT_DOUBLE_EQ (slider.getMinimum(), p.getNormalisableRange().start);
        EXPECT_DOUBLE_EQ (slider.getMaximum(), p.getNormalisableRange().end);

        // Parameter to control: the host's automation arrives on the message thread.
        p.setValueNotifyingHost (0.25f);
        EXPECT_NEAR (slider.getValue(), denormalised (binding.key), 1e-3);

        // Control to parameter.
        const auto target = p.convertFrom0to1 (p.convertTo0to1 (p.convertFrom0to1 (0.75f)));
        slider.setValue (target, juce::sendNotificationSync);
        EXPECT_NEAR (denormalised (binding.key), slider.getValue(), 1e-3);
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
        setParam (67, 0.0f);

        setParam (binding.key, 1.0f);
        EXPECT_TRUE (button.getToggleState());
        setParam (binding.key, 0.0f);
        EXPECT_FALSE (button.getToggleState());

        button.setToggleState (true, juce::sendNotification);
        EXPECT_TRUE (isOn (binding.key));
        button.setToggleState (false, juce::sendNotification);
        EXPECT_FALSE (isOn (binding.key));
    }
}

TEST_F (EditorBindings, ControlsOpenAtTheParameterValues)
{
    setParam (2, 0.5f);  // Threshold Low Band
    setParam (24, 0.5f); // Output2 Mid Band
    setParam (31, 1.0f); // Solo High Band
    setParam (69, 0.0f); // OS 4X Master, on by default, would win over 8x
    setParam (70, 1.0f); // OS 8X Master

    auto& e = openEditor();

    EXPECT_NEAR (e.lowBand.thresholdSlider.getValue(), -30.0, 1e-4);
    EXPECT_NEAR (e.midBand.output2Slider.getValue(), 12.0, 1e-4);
    EXPECT_TRUE (e.highBand.soloButton.getToggleState());
    EXPECT_TRUE (e.os8xButton.getToggleState());
    EXPECT_FALSE (e.os4xButton.getToggleState());
}

TEST_F (EditorBindings, FourAndEightTimesAreOneRadioGroup)
{
    auto& e = openEditor();
    setParam (68, 1.0f); // "OS" on, so both factor buttons are enabled

    ASSERT_TRUE (e.os4xButton.getToggleState());
    click (e.os8xButton);

    EXPECT_TRUE (e.os8xButton.getToggleState());
    EXPECT_FALSE (e.os4xButton.getToggleState());
    EXPECT_TRUE (isOn (70));
    EXPECT_FALSE (isOn (69));

    click (e.os8xButton); // a radio button stays on when clicked again
    EXPECT_TRUE (isOn (70));
}

TEST_F (EditorBindings, ParameterChangesAfterClosingReachNothing)
{
    openEditor();
    editor.reset();
    processor.oversamplingChangeRequested = false;

    // The attachments have unregistered: these must not call into the
    // destroyed controls, and without an editor nothing raises the request.
    for (const auto key : { 0, 2, 26, 32, 68, 69, 70, 71 })
        setParam (key, 1.0f);

    EXPECT_FALSE (processor.oversamplingChangeRequested);
}
