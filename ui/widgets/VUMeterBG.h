#pragma once

#include "MeterNeedle.h"

#include <memory>

/** A band's analogue-style meter: the band picture, the gain-reduction
    needle and a glass overlay stacked in that order and fitted to the size. */
class VUMeterBG : public juce::Component
{
public:
    /** Takes the band picture; the glass comes from the embedded pictures. */
    explicit VUMeterBG (std::unique_ptr<juce::Drawable> bandPicture);
    /** Takes both pictures; for callers that bring their own glass. */
    VUMeterBG (std::unique_ptr<juce::Drawable> bandPicture, std::unique_ptr<juce::Drawable> glass);
    ~VUMeterBG() override;

    void resized() override;

    /** Dims the pictures and the needle of an inactive band. */
    void setActive (bool on);

    /** The embedded glass overlay; never null (see createEmbeddedPicture). */
    static std::unique_ptr<juce::Drawable> createGlass();

    std::unique_ptr<juce::Drawable> bandPicture;
    std::unique_ptr<juce::Drawable> glass;
    MeterNeedle needle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeterBG)
};
