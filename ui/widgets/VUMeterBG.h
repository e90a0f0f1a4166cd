#pragma once

#include "MeterNeedle.h"

#include <functional>
#include <memory>

/** A band's analogue-style meter: the band picture, the gain-reduction
    needle and a glass overlay stacked in that order and fitted to the size.

    The picture and the glass never move, so they are rendered once per size
    into two layers: what lies under the needle (the owner's backdrop and the
    picture) and the glass over it. A needle that moves then repaints only the
    strip it sweeps, from the layers. The two pictures stay children for their
    placement and alpha but are hidden: the layers draw them, exactly as they
    would draw themselves, in the same pixel positions. */
class VUMeterBG : public juce::Component
{
public:
    /** Takes the band picture; the glass comes from the embedded pictures. */
    explicit VUMeterBG (std::unique_ptr<juce::Drawable> bandPicture);
    /** Takes both pictures; for callers that bring their own glass. */
    VUMeterBG (std::unique_ptr<juce::Drawable> bandPicture, std::unique_ptr<juce::Drawable> glass);
    ~VUMeterBG() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** Dims the pictures and the needle of an inactive band. */
    void setActive (bool on);

    /** The embedded glass overlay; never null (see createEmbeddedPicture). */
    static std::unique_ptr<juce::Drawable> createGlass();

    /** Paints what the owner shows beneath the meter, in the owner's own
        coordinates; it goes into the lower layer, so the picture is blended
        onto the same pixels as when it is drawn straight onto the owner. */
    std::function<void (juce::Graphics&)> paintBackdrop;

    std::unique_ptr<juce::Drawable> bandPicture;
    std::unique_ptr<juce::Drawable> glass;
    MeterNeedle needle;

private:
    /** What the layers were rendered for; any change renders them again. */
    struct LayerKey
    {
        juce::Rectangle<int> bounds;
        juce::Point<int> origin;
        juce::Rectangle<int> ownerBounds;
        float pictureAlpha = 0.0f, glassAlpha = 0.0f, scale = 0.0f;

        bool operator== (const LayerKey& other) const;
    };

    juce::Point<int> originInTarget() const;
    LayerKey currentKey (float scale) const;
    void renderLayers (const LayerKey& key);
    void drawLayer (juce::Graphics& g, const juce::Image& layer) const;

    juce::Image underNeedle, overNeedle;
    LayerKey layerKey;
    bool layersValid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeterBG)
};
