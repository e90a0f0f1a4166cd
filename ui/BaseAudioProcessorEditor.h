#pragma once

#include "BandParameters.h"
#include "DisplayPacedClock.h"
#include "FactorButtonGuard.h"
#include "LevelMeasurement.h"
#include "engine/BaseAudioProcessor.h"
#include "ui/lookandfeel/GeneralSliderLAF.h"
#include "ui/lookandfeel/InPlaceSliderLAF.h"
#include "ui/lookandfeel/OnlyTextButtonLAF.h"
#include "ui/lookandfeel/PowerButtonLAF.h"
#include "ui/widgets/FrequencyVisualizer.h"
#include "ui/widgets/Meter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The plug-in's editor window.

    Owns the three band panels, the band display, the master meters, knobs and
    toggles, and binds every control to the processor's parameters by integer
    key. Keeps its size between 750 x 525 and 1000 x 700 at 10:7 and remembers
    its scale factor in a settings file shared by every instance and build.

    The metering timer, the band panels' feeding and the mouse handling on the
    band display work on the members directly, so they are public.
*/
class BaseAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public juce::Timer,
                                 public juce::Button::Listener
{
public:
    /** `settingsFolder` redirects the settings file (tests use it). When it is
        empty, the environment variable WENDREL_SETTINGS_FOLDER is honoured if
        set, so that a test hosting the built plug-in can redirect it too;
        otherwise the file lives in the system's settings folders.
    */
    explicit BaseAudioProcessorEditor (BaseAudioProcessor& processor, const juce::File& settingsFolder = {});
    ~BaseAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    void buttonClicked (juce::Button* button) override;

    /** Enables, disables and dims the bands and master controls from the
        Solo, Bypass and Master Bypass parameters. */
    void updateBandStates();
    void setBandEnabled (BandParameters& band, bool enabled);

    /** Stops the metering tick that the display's frames pace (see
        meteringTick); a caller that steps the editor by hand calls this and
        then timerCallback and the widgets' timerCallbacks itself. */
    void stopTicking();

    /** The clock of the metering tick (tests make it ignore the display's frames). */
    DisplayPacedClock& meteringClock() noexcept { return metering; }

    /** Keeps the two crossover frequencies in order and hands them to the band
        display; runs after every metering tick. */
    void clampCrossovers();

    /** The stored scale factor as the editor uses it: anything that is not a
        finite number, would leave the window without height, or is above 4
        gives 1. Other values are used as they are, also outside the resize
        limits (those only act when the window is resized). */
    static double usableScaleFactor (double stored);

    static constexpr const char* scaleFactorKey = "scaleFactor";

    GeneralSliderLAF generalSliderLAF;
    InPlaceSliderLAF lowCrossoverLAF;
    InPlaceSliderLAF highCrossoverLAF;
    OnlyTextButtonLAF oversamplingButtonLAF;
    OnlyTextButtonLAF autoGainButtonLAF;
    PowerButtonLAF masterBypassLAF;

    FrequencyVisualizer frequencyVisualizer;

    BaseAudioProcessor& baseProcessor;

    juce::ApplicationProperties applicationProperties;

    BandParameters lowBand;
    BandParameters highBand;
    BandParameters midBand;

    std::unique_ptr<juce::Drawable> makerLogo;
    std::unique_ptr<juce::Drawable> productLogo;

    bool draggingLowCrossover = false;
    bool draggingHighCrossover = false;
    bool draggingLowThreshold = false;
    bool draggingMidThreshold = false;
    bool draggingHighThreshold = false;

    Gui::Meter inputMeter;
    Gui::Meter outputMeter;

    // The levels of the newest block each level queue delivered (the floor
    // before the first): a tick that finds no new block measures the same again.
    LevelMeasurement::StereoLevels inputLevels, outputLevels;
    std::array<float, 3> bandLevels { -60.0f, -60.0f, -60.0f };
    std::array<float, 3> sideChainLevels { -60.0f, -60.0f, -60.0f };
    std::array<float, 3> gainReductionValues {};

    juce::Slider masterInSlider;
    juce::Slider masterOutSlider;
    juce::Slider lowCrossoverSlider;
    juce::Slider highCrossoverSlider;

    juce::ToggleButton autoGainButton { "Auto Gain" };
    juce::ToggleButton oversamplingButton { "OS" };
    juce::ToggleButton os4xButton { "4x" };
    juce::ToggleButton os8xButton { "8x" };
    juce::ToggleButton masterBypassButton { "Master Bypass" };

    juce::Label masterInLabel { "Master In", {} };
    juce::Label masterOutLabel { "Master Out", {} };

    juce::Array<juce::Slider*> sliders { &masterInSlider, &masterOutSlider, &lowCrossoverSlider, &highCrossoverSlider };
    juce::Array<juce::ToggleButton*> buttons { &autoGainButton, &oversamplingButton, &os4xButton, &os8xButton, &masterBypassButton };
    juce::Array<juce::Label*> labels { &masterInLabel, &masterOutLabel };

    /** Shows the factor in use on "4x" and "8x" and keeps parameter changes
        from making the editor write the other factor's parameter. */
    FactorButtonGuard factorButtonGuard;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    template <typename Attachment>
    using PerBand = std::array<std::unique_ptr<Attachment>, 3>;

    std::unique_ptr<SliderAttachment> masterInAttachment, masterOutAttachment;
    std::unique_ptr<SliderAttachment> lowCrossoverAttachment, highCrossoverAttachment;
    PerBand<SliderAttachment> thresholdAttachments, outputAttachments, output2Attachments;
    PerBand<SliderAttachment> ratioAttachments, attackAttachments, releaseAttachments;
    PerBand<SliderAttachment> syncChoiceAttachments, driveAttachments, mixAttachments;
    PerBand<ButtonAttachment> bypassAttachments, soloAttachments, overdriveAttachments;
    PerBand<ButtonAttachment> syncReleaseAttachments, autoMakeupAttachments, sidechainAttachments;
    std::unique_ptr<ButtonAttachment> autoGainAttachment, oversamplingAttachment;
    std::unique_ptr<ButtonAttachment> os4xAttachment, os8xAttachment, masterBypassAttachment;

    /** Runs a function once the messages already queued have been delivered. */
    struct AfterQueuedMessages : public juce::AsyncUpdater
    {
        std::function<void()> run;
        void handleAsyncUpdate() override { run(); }
    };

    /** Orders the crossovers and refreshes the band display after the metering
        tick, once the sliders' pending updates (a drag's new value) have reached
        their parameters; ordering them earlier would put a dragged slider back. */
    AfterQueuedMessages crossoverUpdate;

private:
    /** True when the crossovers need putting in order after the queued messages. */
    bool crossoversMayHaveMoved() const;

    /** Stops the widgets' own clocks; the editor's tick runs them. */
    void takeOverWidgetClocks();

    /** The metering tick and then the widgets' ticks, paced by the display. */
    void meteringTick();

    /** The widgets' tick functions, in the order of the component tree. */
    std::vector<juce::Timer*> widgetClocks;

    void createAttachments();
    void setupLabel (juce::Label& label);
    void setupButton (juce::ToggleButton& button);
    void setupSlider (juce::Slider& slider);
    void setupMeterColours();
    double readScaleFactor (const juce::File& settingsFolder);

    std::array<BandParameters*, 3> bandsInOrder() { return { &lowBand, &midBand, &highBand }; }
    void assignClickHandler (juce::Button& button, std::function<void()> handler);
    void bandAutoClicked (int band);

    /** Last, so that it goes first: it calls into everything above. */
    DisplayPacedClock metering { *this, [this]
                                 { meteringTick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseAudioProcessorEditor)
};
