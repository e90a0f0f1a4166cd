#include "BaseAudioProcessorEditor.h"

void BaseAudioProcessorEditor::assignClickHandler (juce::Button& button, std::function<void()> handler)
{
    // The handlers never change, and this also runs from inside a running
    // handler (the band "Auto" handler switches buttons with notification):
    // replacing a std::function while it executes would destroy it under its
    // own feet, so a handler once installed is kept.
    if (button.onClick == nullptr)
        button.onClick = std::move (handler);
}

void BaseAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Any change of "OS", "4x" or "8x" asks the processor to rebuild its
    // oversamplers, whether from a click, an attachment or host automation.
    if (button == &oversamplingButton || button == &os4xButton || button == &os8xButton)
        baseProcessor.oversamplingChangeRequested = true;

    // The attachments have had their turn; "4x" and "8x" now show the factor
    // their parameters select.
    if (button == &os4xButton || button == &os8xButton)
        factorButtonGuard.showUsedFactor();

    const auto bands = bandsInOrder();

    for (int band = 0; band < 3; ++band)
        assignClickHandler (bands[(size_t) band]->autoButton, [this, band]
                            { bandAutoClicked (band); });

    // While "Auto Gain" is on every band shows "Auto" on, silently, so the
    // band parameters keep their own values underneath.
    const auto autoGain = autoGainButton.getToggleState();

    for (int band = 0; band < 3; ++band)
    {
        const auto own = baseProcessor.compressors[(size_t) band].autoMakeupParam->get();
        bands[(size_t) band]->autoButton.setToggleState (autoGain || own, juce::dontSendNotification);
    }

    for (auto* band : bands)
        band->buttonClicked (button);

    const auto update = [this]
    { updateBandStates(); };

    for (auto* band : bands)
        assignClickHandler (band->soloButton, update);

    for (auto* band : bands)
        assignClickHandler (band->bypassButton, update);

    for (auto* master : { &masterBypassButton, &autoGainButton, &oversamplingButton, &os4xButton, &os8xButton })
        assignClickHandler (*master, update);
}

void BaseAudioProcessorEditor::bandAutoClicked (int band)
{
    // Clicking one band's "Auto" while "Auto Gain" is on hands control back to
    // the bands: that band manual, the other two automatic.
    if (! (autoGainButton.getToggleState() && bandsInOrder()[(size_t) band]->autoButton.getToggleState()))
        return;

    autoGainButton.setToggleState (false, juce::sendNotification);

    const auto bands = bandsInOrder();

    for (int other = 0; other < 3; ++other)
        bands[(size_t) other]->autoButton.setToggleState (other != band, juce::sendNotification);
}

void BaseAudioProcessorEditor::updateBandStates()
{
    const auto masterBypass = baseProcessor.masterBypassParam->get();

    std::array<bool, 3> solo {}, bypass {};

    for (size_t band = 0; band < 3; ++band)
    {
        solo[band] = baseProcessor.compressors[band].soloParam->get();
        bypass[band] = baseProcessor.compressors[band].bypassParam->get();
    }

    std::array<bool, 3> audible {}, active {};

    for (size_t band = 0; band < 3; ++band)
    {
        const auto noOtherSolo = ! solo[(band + 1) % 3] && ! solo[(band + 2) % 3];
        audible[band] = solo[band] || noOtherSolo;
        active[band] = ! masterBypass && ! bypass[band] && audible[band];
    }

    const auto bands = bandsInOrder();

    for (size_t band = 0; band < 3; ++band)
        setBandEnabled (*bands[band], active[band]);

    // A band's own bypass leaves its "Bypass" toggle usable, so it can always be
    // brought back unless another band is soloed or the master is bypassed.
    for (size_t band = 0; band < 3; ++band)
        bands[band]->bypassButton.setEnabled (! masterBypass && audible[band]);

    for (auto* band : bands)
        band->soloButton.setEnabled (! masterBypass);

    for (size_t band = 0; band < 3; ++band)
        bands[band]->vuMeter.setActive (active[band]);

    for (size_t band = 0; band < 3; ++band)
        bands[band]->bandLevelMeter.setActive (active[band]);

    for (juce::Component* control : std::initializer_list<juce::Component*> { &autoGainButton, &masterInSlider, &masterOutSlider, &lowCrossoverSlider, &highCrossoverSlider, &oversamplingButton })
        control->setEnabled (! masterBypass);

    os4xButton.setEnabled (! masterBypass && oversamplingButton.getToggleState());
    os8xButton.setEnabled (! masterBypass && oversamplingButton.getToggleState());
}

void BaseAudioProcessorEditor::setBandEnabled (BandParameters& band, bool enabled)
{
    for (auto* slider : band.sliders)
        slider->setEnabled (enabled);

    band.driveSlider.setEnabled (enabled && band.overdriveButton.getToggleState());

    for (auto* button : band.buttons)
        if (button != &band.bypassButton)
            button->setEnabled (enabled);
}
