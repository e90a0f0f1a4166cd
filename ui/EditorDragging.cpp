#include "BaseAudioProcessorEditor.h"
#include "ui/BandDisplayDrag.h"

// Dragging the crossover and threshold lines of the band display, the 0 dB snap
// of the gain knobs, and keeping the crossovers in order as they are shown.
void BaseAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    using BandDisplayDrag::Target;
    const auto position = event.getEventRelativeTo (&frequencyVisualizer).position;

    switch (BandDisplayDrag::findGrabTarget (frequencyVisualizer, position))
    {
        case Target::lowCrossover:
            draggingLowCrossover = true;
            break;
        case Target::highCrossover:
            draggingHighCrossover = true;
            break;
        case Target::lowThreshold:
            draggingLowThreshold = true;
            break;
        case Target::midThreshold:
            draggingMidThreshold = true;
            break;
        case Target::highThreshold:
            draggingHighThreshold = true;
            break;
        case Target::none:
            break;
    }
}

void BaseAudioProcessorEditor::mouseDrag (const juce::MouseEvent& event)
{
    using BandDisplayDrag::Target;

    if (! masterBypassButton.getToggleState())
    {
        const auto position = event.getEventRelativeTo (&frequencyVisualizer).position;
        const auto w = frequencyVisualizer.getWidth();
        const auto h = frequencyVisualizer.getHeight();

        const auto target = draggingLowCrossover    ? Target::lowCrossover
                            : draggingHighCrossover ? Target::highCrossover
                            : draggingLowThreshold  ? Target::lowThreshold
                            : draggingMidThreshold  ? Target::midThreshold
                            : draggingHighThreshold ? Target::highThreshold
                                                    : Target::none;

        if (target == Target::lowCrossover)
            lowCrossoverSlider.setValue (BandDisplayDrag::dragValueFor (target, position, w, h), juce::sendNotification);
        else if (target == Target::highCrossover)
            highCrossoverSlider.setValue (BandDisplayDrag::dragValueFor (target, position, w, h), juce::sendNotification);
        else if (target != Target::none)
        {
            auto& panel = target == Target::lowThreshold ? lowBand : (target == Target::midThreshold ? midBand : highBand);
            panel.thresholdSlider.setValue (BandDisplayDrag::dragValueFor (target, position, w, h), juce::sendNotificationAsync);
        }

        // Make-up and master gains stick at 0 dB within a dB of it, whatever is dragged.
        for (auto* knob : { &masterInSlider, &masterOutSlider, &lowBand.output2Slider, &midBand.output2Slider, &highBand.output2Slider })
            if (BandDisplayDrag::shouldSnapToZero (knob->getValue()))
                knob->setValue (0.0, juce::sendNotificationAsync);
    }

    // The knobs repaint themselves. The new values reach the parameters
    // through the sliders' asynchronous updates; the next metering tick puts
    // them in order and shows them on the band display.
}

void BaseAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
    draggingLowCrossover = draggingHighCrossover = false;
    draggingLowThreshold = draggingMidThreshold = draggingHighThreshold = false;
}

void BaseAudioProcessorEditor::clampCrossovers()
{
    const auto c = BandDisplayDrag::clampCrossovers (baseProcessor.lowMidCrossoverParam->get(),
                                                     baseProcessor.midHighCrossoverParam->get(),
                                                     draggingLowCrossover,
                                                     draggingHighCrossover);

    lowCrossoverSlider.setValue (c.low, juce::sendNotificationAsync);
    highCrossoverSlider.setValue (c.high, juce::sendNotificationAsync);
    frequencyVisualizer.lowCrossoverFrequency = (float) c.low;
    frequencyVisualizer.highCrossoverFrequency = (float) c.high;
}
