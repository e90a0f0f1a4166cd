#pragma once

#include "MeterNeedle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A band's meter face with its needle on top.

    Minimal version: shows the band picture and dims it; the glass overlay and
    the exact fitting arrive with the metering work.
*/
class VUMeterBG : public juce::Component
{
public:
    explicit VUMeterBG (std::unique_ptr<juce::Drawable> picture)
        : bandPicture (std::move (picture))
    {
        if (bandPicture != nullptr)
            addAndMakeVisible (*bandPicture);

        addAndMakeVisible (needle);
    }

    ~VUMeterBG() override = default;

    void resized() override
    {
        const auto area = getLocalBounds().reduced (3).toFloat();

        if (bandPicture != nullptr && ! area.isEmpty())
            bandPicture->setTransformToFit (area, juce::RectanglePlacement::centred);

        needle.setBounds (getLocalBounds().reduced (2));
    }

    void setActive (bool on)
    {
        if (bandPicture != nullptr)
            bandPicture->setAlpha (on ? 1.0f : 0.5f);

        needle.needleColour = juce::Colours::indianred.darker (on ? 0.1f : 0.8f);
        repaint();
    }

    std::unique_ptr<juce::Drawable> bandPicture;
    std::unique_ptr<juce::Drawable> glass;
    MeterNeedle needle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeterBG)
};
