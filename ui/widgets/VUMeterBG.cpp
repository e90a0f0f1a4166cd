#include "VUMeterBG.h"
#include "ui/EmbeddedPicture.h"
#include "ui/lookandfeel/Palette.h"

std::unique_ptr<juce::Drawable> VUMeterBG::createGlass()
{
    return createEmbeddedPicture ("Meter_glass_png");
}

VUMeterBG::VUMeterBG (std::unique_ptr<juce::Drawable> picture)
    : VUMeterBG (std::move (picture), createGlass())
{
}

VUMeterBG::VUMeterBG (std::unique_ptr<juce::Drawable> picture, std::unique_ptr<juce::Drawable> glassPicture)
    : bandPicture (std::move (picture))
    , glass (std::move (glassPicture))
{
    // Picture at the back, the needle over it, the glass over the needle.
    if (bandPicture != nullptr)
        addAndMakeVisible (*bandPicture);

    addAndMakeVisible (needle);

    if (glass != nullptr)
        addAndMakeVisible (*glass);
}

VUMeterBG::~VUMeterBG() = default;

void VUMeterBG::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    const juce::Rectangle<float> glassArea (2.0f, 2.0f, (float) juce::jmax (0, w - 4), (float) juce::jmax (0, h - 4));
    const juce::Rectangle<float> pictureArea (3.0f, 3.0f, (float) juce::jmax (0, w - 6), (float) juce::jmax (0, h - 6));

    if (! pictureArea.isEmpty() && bandPicture != nullptr)
        bandPicture->setTransformToFit (pictureArea, juce::RectanglePlacement::centred);

    needle.setBounds (2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));

    if (! glassArea.isEmpty() && glass != nullptr)
        glass->setTransformToFit (glassArea, juce::RectanglePlacement::centred);
}

void VUMeterBG::setActive (bool on)
{
    // A missing picture (one that failed to load) is simply left out.
    if (bandPicture != nullptr)
        bandPicture->setAlpha (on ? 1.0f : 0.5f);

    if (glass != nullptr)
        glass->setAlpha (on ? 1.0f : 0.5f);

    needle.needleColour = on ? Palette::needle() : Palette::dimmedNeedle();
    repaint();
}
