#pragma once

#include "LinearGainMeter.h"
#include "ui/lookandfeel/Palette.h"

namespace Gui
{
/** A band's level inside its panel: one framed bar that can be dimmed. */
class SmallMeter : public juce::Component
{
public:
    SmallMeter();
    ~SmallMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setLevel (float db);
    /** Stores the colour darkened; the bar picks it up at the next setActive. */
    void setBarColour (juce::Colour c);
    void setActive (bool on);

    juce::Colour frameColour { Palette::black() };
    juce::Colour barColour { Palette::transparentBlack() };
    juce::Colour dimmedBarColour { Palette::transparentBlack() };
    LinearGainMeter bar;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallMeter)
};
} // namespace Gui
