#pragma once

#include "ui/lookandfeel/GeneralSliderLAF.h"
#include "ui/lookandfeel/GlowingSliderLAF.h"
#include "ui/lookandfeel/OnlyTextButtonLAF.h"
#include "ui/lookandfeel/PowerButtonLAF.h"
#include "ui/lookandfeel/SideChainButtonLAF.h"
#include "ui/lookandfeel/SoloButtonLAF.h"
#include "ui/widgets/SmallMeter.h"
#include "ui/widgets/VUMeterBG.h"
#include "ui/widgets/ValueDisplayScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

/** The panel of one band: its knobs, sliders, toggles, needle, level meter,
    value displays and read-outs.

    The panel owns its controls but does not bind them: the editor attaches each
    one to its parameter, writes the band level, needle value and automatic
    make-up estimate, and decides which controls are enabled. The panel itself
    swaps the release and make-up knobs with "Sync" and "Auto", enables Drive with
    "OD" and keeps its value displays in step with their knobs.

    The editor reaches the members directly, so they are public.
*/
class BandParameters : public juce::Component,
                       public juce::Slider::Listener,
                       public juce::Button::Listener
{
public:
    explicit BandParameters (std::unique_ptr<juce::Drawable> bandPicture);
    ~BandParameters() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;

    /** Re-applies the state of every toggle; which one changed does not matter. */
    void buttonClicked (juce::Button* button) override;

    void refreshValueDisplay (ValueDisplayScreen& display, juce::Slider& slider);

    /** The band's smoothed level in dB, for the small meter. */
    void setMeterLevel (float levelDb);

    /** While "Auto" is on the make-up knob shows `autoMakeupDb`; the editor's
        timer calls this after writing a new estimate. */
    void followAutoMakeup();

    VUMeterBG vuMeter;

    juce::Slider thresholdSlider;
    juce::Slider outputSlider;
    juce::Slider output2Slider;
    juce::Slider ratioSlider;
    juce::Slider attackSlider;
    juce::Slider releaseSlider;
    juce::Slider mixSlider;
    juce::Slider driveSlider;
    juce::Slider syncChoiceSlider;

    juce::ToggleButton bypassButton { "Bypass" };
    juce::ToggleButton autoButton { "Auto" };
    juce::ToggleButton soloButton { "Solo" };
    juce::ToggleButton syncButton { "Sync" };
    juce::ToggleButton sideChainButton { "Ext S/C" };
    juce::ToggleButton overdriveButton { "OD" };

    Gui::SmallMeter bandLevelMeter;

    juce::Label thresholdLabel { "Threshold", {} };
    juce::Label makeupLabel { "Makeup", {} };
    juce::Label mixLabel { "Mix", {} };
    juce::Label ratioLabel { "Ratio", {} };
    juce::Label attackLabel { "Attack", {} };
    juce::Label releaseLabel { "Release", {} };
    juce::Label harmonicsLabel { "Harmonics", {} };
    juce::Label bandLabel { "Band", {} };
    juce::Label levelReadout { {}, {} };
    juce::Label mixReadout { {}, {} };

    /** Walked in this order when the editor enables or disables the band. */
    juce::Array<juce::Slider*> sliders { &thresholdSlider, &outputSlider, &output2Slider, &ratioSlider, &attackSlider, &releaseSlider, &mixSlider, &syncChoiceSlider, &driveSlider };
    juce::Array<juce::Button*> buttons { &bypassButton, &autoButton, &soloButton, &syncButton, &sideChainButton, &overdriveButton };
    juce::Array<juce::Label*> labels { &thresholdLabel, &makeupLabel, &ratioLabel, &attackLabel, &releaseLabel, &mixLabel, &harmonicsLabel, &bandLabel, &levelReadout, &mixReadout };

    ValueDisplayScreen syncDisplay;
    ValueDisplayScreen attackDisplay;
    ValueDisplayScreen releaseDisplay;
    ValueDisplayScreen ratioDisplay;

    GeneralSliderLAF dbKnobLAF;
    GeneralSliderLAF choiceKnobLAF;
    GlowingSliderLAF linearSliderLAF;
    SoloButtonLAF soloLAF;
    PowerButtonLAF overdriveLAF;
    PowerButtonLAF bypassLAF;
    SideChainButtonLAF sideChainLAF;
    OnlyTextButtonLAF toggleTextLAF;

    /** The automatic make-up estimate in dB, written by the editor's timer. */
    float autoMakeupDb = 0.0f;

private:
    /** The panel's face: everything it draws itself, under its children. */
    void paintBackground (juce::Graphics& g);

    /** The read-outs' texts: the small meter's held peak and the Mix value.
        A label repaints itself only when its text changes. */
    void showLevelReadout();
    void showMixReadout();

    /** The whole decibels the level read-out shows, none before its first text. */
    std::optional<int> shownLevelReadout;

    void setUpSliders();
    void setUpButtons();
    void setUpLabels();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandParameters)
};
