#include "BaseAudioProcessorEditor.h"
#include "EmbeddedPicture.h"
#include "engine/ParamKeys.h"
#include "engine/ParamNames.h"
#include "ui/lookandfeel/Palette.h"

#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

namespace
{
// Display colours (band display and band level meters) and the darker knob
// colours of the band panels, low, mid, high; the two sets stay distinct.
const juce::Colour displayColours[3] { Palette::lowBandDisplay(), Palette::midBandDisplay(), Palette::highBandDisplay() };
const juce::Colour knobColours[3] { Palette::lowBandKnob(), Palette::midBandKnob(), Palette::highBandKnob() };

constexpr int editorWidth = 1000;
constexpr int editorHeight = 700;
} // namespace

BaseAudioProcessorEditor::BaseAudioProcessorEditor (BaseAudioProcessor& audioProcessor, const juce::File& settingsFolder)
    : juce::AudioProcessorEditor (audioProcessor)
    , baseProcessor (audioProcessor)
    , lowBand (createEmbeddedPicture ("lowBandBG_svg"))
    , highBand (createEmbeddedPicture ("highBandBG_svg"))
    , midBand (createEmbeddedPicture ("midBandBG_svg"))
    , makerLogo (createEmbeddedPicture ("zavLogoSVG_svg"))
    , productLogo (createEmbeddedPicture ("Quellix_svg_svg"))
    , factorButtonGuard (os4xButton, os8xButton, *audioProcessor.os4xMasterParam, *audioProcessor.os8xMasterParam)
{
    // No timer of its own: the metering tick is paced by the display's frames
    // (see meteringTick); timerCallback stays the tick itself.

    // The drag handling on the band display has to see presses on every child.
    addMouseListener (this, true);

    for (auto* logo : { makerLogo.get(), productLogo.get() })
    {
        addAndMakeVisible (logo);
        logo->replaceColour (Palette::black(), Palette::logo());
    }

    addAndMakeVisible (lowBand);
    addAndMakeVisible (midBand);
    addAndMakeVisible (highBand);
    addAndMakeVisible (frequencyVisualizer);

    for (auto* label : labels)
        setupLabel (*label);

    lowBand.bandLabel.setText ("Low Band", juce::dontSendNotification);
    midBand.bandLabel.setText ("Mid Band", juce::dontSendNotification);
    highBand.bandLabel.setText ("High Band", juce::dontSendNotification);

    for (auto* button : buttons)
        setupButton (*button);

    for (auto* slider : sliders)
        setupSlider (*slider);

    for (auto* slider : { &lowCrossoverSlider, &highCrossoverSlider })
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setMouseDragSensitivity (1000);
    }

    lowCrossoverSlider.setLookAndFeel (&lowCrossoverLAF);
    highCrossoverSlider.setLookAndFeel (&highCrossoverLAF);
    generalSliderLAF.showValueRing = true;
    generalSliderLAF.showRangeLabels = true;

    for (int band = 0; band < 3; ++band)
    {
        bandsInOrder()[(size_t) band]->dbKnobLAF.accentColour = knobColours[band];
        bandsInOrder()[(size_t) band]->choiceKnobLAF.accentColour = knobColours[band];
    }

    setupMeterColours();

    // The editor already listens to its buttons, so an attachment that switches
    // one on here runs buttonClicked (with "OS 4X Master" on by default this
    // raises the oversampling request at once).
    createAttachments();
    updateBandStates();

    const auto scale = readScaleFactor (settingsFolder);

    setResizable (true, true);
    getConstrainer()->setFixedAspectRatio ((double) editorWidth / (double) editorHeight);
    // Applying the limits resizes the still empty editor to the minimum at once.
    setResizeLimits (750, 525, editorWidth, editorHeight);
    setSize ((int) (editorWidth * scale), (int) (editorHeight * scale));

    crossoverUpdate.run = [this]
    {
        clampCrossovers();
        frequencyVisualizer.refresh();
    };

    // The band display shows the crossovers in order from the start.
    crossoverUpdate.run();

    takeOverWidgetClocks();
}

void BaseAudioProcessorEditor::takeOverWidgetClocks()
{
    // The needles and level bars each tick every 33 ms on clocks of their own,
    // each waking the message thread by itself; the editor's tick runs them
    // instead, right after its own, in the order of the component tree.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* clock = dynamic_cast<juce::Timer*> (child); clock != nullptr && clock->isTimerRunning())
            {
                clock->stopTimer();
                widgetClocks.push_back (clock);
            }

            collect (*child);
        }
    };
    collect (*this);
}

BaseAudioProcessorEditor::~BaseAudioProcessorEditor()
{
    stopTimer();
    crossoverUpdate.cancelPendingUpdate();

    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);

    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
}

void BaseAudioProcessorEditor::setupLabel (juce::Label& label)
{
    addAndMakeVisible (label);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, Palette::caption());
    label.setText (label.getName(), juce::dontSendNotification);
    label.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::bold));
}

void BaseAudioProcessorEditor::setupButton (juce::ToggleButton& button)
{
    addAndMakeVisible (button);
    button.addListener (this);

    // Listener lists ignore repeated registrations.
    for (auto* band : bandsInOrder())
    {
        band->autoButton.addListener (this);
        band->bypassButton.addListener (this);
    }

    // "4x" and "8x" are one choice without being a radio group: see
    // FactorButtonGuard, which the attachments step sets up.

    autoGainButtonLAF.boxed = true;
    masterBypassLAF.inverted = true; // lit while the plug-in is running
    masterBypassLAF.onColour = Palette::masterBypassLit();

    autoGainButton.setLookAndFeel (&autoGainButtonLAF);
    oversamplingButton.setLookAndFeel (&oversamplingButtonLAF);
    os4xButton.setLookAndFeel (&oversamplingButtonLAF);
    os8xButton.setLookAndFeel (&oversamplingButtonLAF);
    masterBypassButton.setLookAndFeel (&masterBypassLAF);
}

void BaseAudioProcessorEditor::setupSlider (juce::Slider& slider)
{
    addAndMakeVisible (slider);
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 50, 20);
    slider.setMouseDragSensitivity (500);
    slider.setSliderSnapsToMousePosition (false);
    slider.setBufferedToImage (true);
    slider.setLookAndFeel (&generalSliderLAF);
}

void BaseAudioProcessorEditor::setupMeterColours()
{
    for (int band = 0; band < 3; ++band)
    {
        auto& meter = bandsInOrder()[(size_t) band]->bandLevelMeter;
        meter.setBarColour (displayColours[band]);
        meter.frameColour = Palette::black();
        meter.bar.backgroundColour = Palette::black();
    }

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    for (auto* meter : { &inputMeter, &outputMeter })
    {
        meter->backgroundColour = Palette::nearBlack();
        meter->leftBar.backgroundColour = Palette::nearBlack();
        meter->rightBar.backgroundColour = Palette::nearBlack();
        meter->leftBar.showPeak = true;
        meter->rightBar.showPeak = true;
        meter->setBarColour (Palette::accent());
    }
}

void BaseAudioProcessorEditor::createAttachments()
{
    auto& tree = baseProcessor.parameters;

    // Sliders and buttons alike: the holder's type says which attachment it holds.
    const auto bind = [&tree] (auto& holder, ParamKey::Key key, auto& control)
    {
        using Attachment = typename std::decay_t<decltype (holder)>::element_type;
        const auto& id = ParamNames().at (key);
        holder.reset();

        if (tree.getParameter (id) != nullptr)
            holder = std::make_unique<Attachment> (tree, id, control);
    };

    const auto bands = bandsInOrder();

    // `control` points to the member of BandParameters that shows the parameter.
    const auto bindBands = [&] (auto& holders, BandParam parameter, auto control)
    {
        for (int band = 0; band < 3; ++band)
            bind (holders[(size_t) band], bandKey (parameter, band), bands[(size_t) band]->*control);
    };

    bind (lowCrossoverAttachment, ParamKey::lowMidCrossover, lowCrossoverSlider);
    bind (highCrossoverAttachment, ParamKey::midHighCrossover, highCrossoverSlider);
    bindBands (thresholdAttachments, BandParam::threshold, &BandParameters::thresholdSlider);
    bindBands (ratioAttachments, BandParam::ratio, &BandParameters::ratioSlider);
    bindBands (attackAttachments, BandParam::attack, &BandParameters::attackSlider);
    bindBands (releaseAttachments, BandParam::release, &BandParameters::releaseSlider);
    bindBands (syncChoiceAttachments, BandParam::syncChoices, &BandParameters::syncChoiceSlider);
    bindBands (mixAttachments, BandParam::mix, &BandParameters::mixSlider);
    bind (masterInAttachment, ParamKey::masterIn, masterInSlider);
    bind (masterOutAttachment, ParamKey::masterOut, masterOutSlider);
    bindBands (driveAttachments, BandParam::drive, &BandParameters::driveSlider);
    bindBands (outputAttachments, BandParam::output, &BandParameters::outputSlider);
    bindBands (output2Attachments, BandParam::output2, &BandParameters::output2Slider);

    bindBands (bypassAttachments, BandParam::bypass, &BandParameters::bypassButton);
    bindBands (soloAttachments, BandParam::solo, &BandParameters::soloButton);
    bindBands (autoMakeupAttachments, BandParam::autoMakeup, &BandParameters::autoButton);
    bindBands (sidechainAttachments, BandParam::sidechain, &BandParameters::sideChainButton);
    bindBands (syncReleaseAttachments, BandParam::syncRelease, &BandParameters::syncButton);
    bindBands (overdriveAttachments, BandParam::shouldOverdrive, &BandParameters::overdriveButton);
    bind (autoGainAttachment, ParamKey::autoMakeupMaster, autoGainButton);
    bind (oversamplingAttachment, ParamKey::oversamplingMaster, oversamplingButton);
    // The guard must be called before each factor toggle's attachment, so it
    // registers right after that attachment exists.
    bind (os4xAttachment, ParamKey::os4xMaster, os4xButton);
    factorButtonGuard.listenTo (os4xButton);
    bind (os8xAttachment, ParamKey::os8xMaster, os8xButton);
    factorButtonGuard.listenTo (os8xButton);
    factorButtonGuard.showUsedFactor();
    bind (masterBypassAttachment, ParamKey::masterBypass, masterBypassButton);
}

double BaseAudioProcessorEditor::usableScaleFactor (double stored)
{
    // A damaged or hand-edited file must not open the window with no size or
    // with millions of pixels.
    if (! std::isfinite (stored) || stored > 4.0 || (int) (editorHeight * stored) <= 0)
        return 1.0;

    return stored;
}

double BaseAudioProcessorEditor::readScaleFactor (const juce::File& settingsFolder)
{
    auto folder = settingsFolder;

    if (folder == juce::File())
        if (const auto redirected = juce::SystemStats::getEnvironmentVariable ("WENDREL_SETTINGS_FOLDER", {}); juce::File::isAbsolutePath (redirected))
            folder = juce::File (redirected);

    juce::PropertiesFile::Options options;
    options.applicationName = "Tarquell";
    options.filenameSuffix = "settings";
    // Empty means a folder named after the application in the system's place.
    options.folderName = folder == juce::File() ? juce::String() : folder.getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    applicationProperties.setStorageParameters (options);

    // Shared by every user of the machine where possible; asking for it also
    // creates the file when it is missing.
    auto* settings = applicationProperties.getCommonSettings (true);
    const auto stored = settings != nullptr ? settings->getDoubleValue (scaleFactorKey, 1.0) : 1.0;

    return usableScaleFactor (stored);
}
