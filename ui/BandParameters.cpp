#include "BandParameters.h"
#include "engine/FloatEquality.h"
#include "ui/lookandfeel/Palette.h"

BandParameters::BandParameters (std::unique_ptr<juce::Drawable> bandPicture)
    : vuMeter (std::move (bandPicture))
{
    setOpaque (true);
    setBufferedToImage (true);

    setUpSliders();
    setUpButtons();

    addAndMakeVisible (vuMeter);
    addAndMakeVisible (bandLevelMeter);
    addAndMakeVisible (syncDisplay);
    addAndMakeVisible (attackDisplay);
    addAndMakeVisible (releaseDisplay);
    addAndMakeVisible (ratioDisplay);

    setUpLabels();

    // The meter's lower layer holds the face beneath it, so that its picture
    // blends onto the same pixels as when drawn straight onto the panel.
    vuMeter.paintBackdrop = [this] (juce::Graphics& g)
    { paintBackground (g); };

    showLevelReadout();
    showMixReadout();
    bandLevelMeter.bar.onPeakChanged = [this]
    { showLevelReadout(); };

    // Every toggle is still off here; the editor's attachments bring them to
    // their parameter values afterwards, and each change calls this again.
    buttonClicked (nullptr);
}

BandParameters::~BandParameters()
{
    // The look-and-feel members go before the controls that point at them.
    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);

    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
}

void BandParameters::setUpSliders()
{
    for (auto* slider : sliders)
    {
        addAndMakeVisible (slider);
        slider->setBufferedToImage (true);
        slider->addListener (this);
        slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider->setSliderSnapsToMousePosition (false);
        slider->setMouseDragSensitivity (500);
        slider->setLookAndFeel (&dbKnobLAF);
    }

    for (auto* slider : { &attackSlider, &releaseSlider, &ratioSlider, &syncChoiceSlider })
        slider->setLookAndFeel (&choiceKnobLAF);

    mixSlider.setSliderStyle (juce::Slider::LinearVertical);
    mixSlider.setLookAndFeel (&linearSliderLAF);
    mixSlider.setSliderSnapsToMousePosition (true);

    driveSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    driveSlider.setLookAndFeel (&linearSliderLAF);
    driveSlider.setSliderSnapsToMousePosition (true);

    dbKnobLAF.showValueRing = true;
    dbKnobLAF.showRangeLabels = true;
    // The list knobs have their own value displays instead of range texts.
    choiceKnobLAF.showValueRing = true;
    choiceKnobLAF.showRangeLabels = false;
    linearSliderLAF.showValueText = true;
    linearSliderLAF.valueSuffix = " dB";

    syncDisplay.showsNoteValue = true;
    syncDisplay.repaint();
}

void BandParameters::setUpButtons()
{
    for (auto* button : buttons)
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    bypassButton.setLookAndFeel (&bypassLAF);
    autoButton.setLookAndFeel (&toggleTextLAF);
    syncButton.setLookAndFeel (&toggleTextLAF);
    soloButton.setLookAndFeel (&soloLAF);
    sideChainButton.setLookAndFeel (&sideChainLAF);
    overdriveButton.setLookAndFeel (&overdriveLAF);

    toggleTextLAF.boxed = false;
    toggleTextLAF.underline = true;
    bypassLAF.inverted = true; // lit while the band is running
    bypassLAF.onColour = Palette::caption();
    overdriveLAF.inverted = false;
    overdriveLAF.onColour = Palette::caption();
    soloLAF.onColour = Palette::whitesmoke().darker (0.2f);
}

void BandParameters::setUpLabels()
{
    for (auto* label : labels)
    {
        addAndMakeVisible (label);
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, Palette::caption());
        label->setText (label->getName(), juce::dontSendNotification);
    }
}

void BandParameters::buttonClicked (juce::Button*)
{
    followAutoMakeup();

    // A bypassed band keeps its panel as it was; turning Bypass off applies
    // whatever changed in the meantime, since that change also lands here.
    if (bypassButton.getToggleState())
        return;

    const auto synced = syncButton.getToggleState();
    releaseSlider.setVisible (! synced);
    syncChoiceSlider.setVisible (synced);
    syncDisplay.setVisible (synced);
    releaseDisplay.setVisible (! synced);

    const auto automatic = autoButton.getToggleState();
    outputSlider.setVisible (automatic);
    output2Slider.setVisible (! automatic);

    driveSlider.setEnabled (overdriveButton.getToggleState());
}

void BandParameters::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &ratioSlider)
        refreshValueDisplay (ratioDisplay, ratioSlider);
    else if (slider == &attackSlider)
        refreshValueDisplay (attackDisplay, attackSlider);
    else if (slider == &releaseSlider)
        refreshValueDisplay (releaseDisplay, releaseSlider);
    else if (slider == &mixSlider)
        showMixReadout();
    else if (slider == &syncChoiceSlider)
    {
        syncDisplay.noteIndex = (float) syncChoiceSlider.getValue();
        syncDisplay.repaint();
    }
}

void BandParameters::refreshValueDisplay (ValueDisplayScreen& display, juce::Slider& slider)
{
    // The list knobs carry an entry index; the attachment's text for the whole
    // index is the entry itself.
    const auto index = std::trunc (slider.getValue());
    display.valueText = slider.getTextFromValue (index);
    display.repaint();
}

void BandParameters::setMeterLevel (float levelDb)
{
    bandLevelMeter.setLevel (levelDb);
    showLevelReadout();
}

void BandParameters::followAutoMakeup()
{
    // Setting the value the knob already has would change and repaint nothing;
    // the check first spares the slider's own conversions on every tick.
    if (autoButton.getToggleState() && ! exactlyEqual (outputSlider.getValue(), (double) autoMakeupDb))
        outputSlider.setValue (autoMakeupDb, juce::sendNotificationAsync);
}

void BandParameters::showLevelReadout()
{
    // The read-out shows whole decibels; the text is only built when that
    // number changes (a held peak rests for long stretches).
    const auto shown = (int) bandLevelMeter.bar.peakLevel;

    if (shownLevelReadout == shown)
        return;

    shownLevelReadout = shown;
    levelReadout.setText (juce::String (shown) + " dB", juce::dontSendNotification);
}

void BandParameters::showMixReadout()
{
    mixReadout.setText (juce::String (mixSlider.getValue() * 100.0) + "%", juce::dontSendNotification);
}

void BandParameters::paint (juce::Graphics& g)
{
    paintBackground (g);
}

void BandParameters::paintBackground (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.fillAll (Palette::black());

    g.setGradientFill (juce::ColourGradient (Palette::panelTop(), 0.0f, 0.0f, Palette::panelBottom(), w, h, false));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2), 3.0f);

    g.setColour (Palette::panelRule());
    const auto harmonics = harmonicsLabel.getBounds().toFloat();
    const auto hy = harmonics.getY() + 14.0f;
    g.drawLine (juce::Line<float> (20.0f, hy, harmonics.getX() - 10.0f, hy), 1.0f);
    g.drawLine (juce::Line<float> (w - 20.0f, hy, harmonics.getRight() + 10.0f, hy), 1.0f);

    const auto threshold = thresholdLabel.getBounds().toFloat();
    const auto makeup = makeupLabel.getBounds().toFloat();
    const auto ty = threshold.getY() + 9.0f;
    g.drawLine (juce::Line<float> (threshold.getRight() + 5.0f, ty, makeup.getX() - 5.0f, ty), 1.0f);
}
