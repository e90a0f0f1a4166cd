#include "VUMeterBG.h"
#include "engine/FloatEquality.h"
#include "ui/EmbeddedPicture.h"
#include "ui/lookandfeel/Palette.h"

namespace
{
/** Paints a child the way its parent's paint pass would: under its transform,
    clipped to its bounds unless it paints unclipped (pictures do), from its
    own origin, with its alpha. The layers must hold the very pixels the child
    would have drawn in place. */
void paintAsChild (juce::Graphics& g, juce::Component& child)
{
    const juce::Graphics::ScopedSaveState state (g);

    if (child.isTransformed())
        g.addTransform (child.getTransform());

    if (child.isPaintingUnclipped() ? ! g.isClipEmpty() : g.reduceClipRegion (child.getBounds()))
    {
        g.setOrigin (child.getPosition());
        child.paintEntireComponent (g, false);
    }
}
} // namespace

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
    // Picture at the back, the needle over it, the glass over the needle. The
    // pictures are drawn from the layers, so they stay hidden.
    if (bandPicture != nullptr)
        addChildComponent (*bandPicture);

    addAndMakeVisible (needle);

    if (glass != nullptr)
        addChildComponent (*glass);
}

VUMeterBG::~VUMeterBG() = default;

bool VUMeterBG::LayerKey::operator== (const LayerKey& other) const
{
    return bounds == other.bounds && origin == other.origin && ownerBounds == other.ownerBounds
           && exactlyEqual (pictureAlpha, other.pictureAlpha) && exactlyEqual (glassAlpha, other.glassAlpha)
           && exactlyEqual (scale, other.scale);
}

juce::Point<int> VUMeterBG::originInTarget() const
{
    // The pixels a scaled picture samples depend on where it lands in the
    // image being drawn into: the closest ancestor that keeps an image of
    // itself, or else the window.
    const juce::Component* target = getParentComponent();

    while (target != nullptr && target->getCachedComponentImage() == nullptr && target->getParentComponent() != nullptr)
        target = target->getParentComponent();

    return target != nullptr ? target->getLocalPoint (this, juce::Point<int>()) : juce::Point<int>();
}

VUMeterBG::LayerKey VUMeterBG::currentKey (float scale) const
{
    LayerKey key;
    key.bounds = getLocalBounds();
    key.origin = originInTarget();
    key.ownerBounds = getParentComponent() != nullptr ? getParentComponent()->getLocalBounds() : juce::Rectangle<int>();
    key.pictureAlpha = bandPicture != nullptr ? bandPicture->getAlpha() : 0.0f;
    key.glassAlpha = glass != nullptr ? glass->getAlpha() : 0.0f;
    key.scale = scale;
    return key;
}

void VUMeterBG::renderLayers (const LayerKey& key)
{
    const auto origin = key.origin;
    const auto area = key.bounds + origin;
    // Two pixels beyond the meter on the right and below: drawing that runs
    // into an image's last column or row is not always what it is inside.
    const auto width = juce::jmax (1, juce::roundToInt ((float) (area.getRight() + 2) * key.scale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) (area.getBottom() + 2) * key.scale));

    const auto beginAt = [&] (juce::Graphics& g)
    {
        if (! exactlyEqual (key.scale, 1.0f))
            g.addTransform (juce::AffineTransform::scale (key.scale));
    };

    // Under the needle: the owner's backdrop, then the picture over it.
    underNeedle = juce::Image (paintBackdrop != nullptr ? juce::Image::RGB : juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (underNeedle);
        beginAt (g);

        if (paintBackdrop != nullptr && getParentComponent() != nullptr)
        {
            const juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (origin - getPosition());
            paintBackdrop (g);
        }

        if (g.reduceClipRegion (area))
        {
            g.setOrigin (origin);

            if (bandPicture != nullptr)
                paintAsChild (g, *bandPicture);
        }
    }

    // Over the needle: the glass alone, on nothing. The glass is a scaled
    // image, sampled along each clipped row from where the row starts, so it
    // is drawn the way the meter has always been seen once the needle moves:
    // whole, then again within the needle's area alone.
    overNeedle = juce::Image (juce::Image::ARGB, width, height, true);

    for (const auto& clip : { area, needle.getBounds() + origin })
    {
        juce::Graphics g (overNeedle);
        beginAt (g);

        if (g.reduceClipRegion (clip))
        {
            if (clip != area)
            {
                // Back to nothing first, as the layer starts.
                g.getInternalContext().setFill (juce::Colours::transparentBlack);
                g.getInternalContext().fillRect (clip, true);
            }
            g.setOrigin (origin);

            if (glass != nullptr)
                paintAsChild (g, *glass);
        }
    }

    layerKey = key;
    layersValid = true;
}

void VUMeterBG::drawLayer (juce::Graphics& g, const juce::Image& layer) const
{
    const auto origin = layerKey.origin.toFloat();

    // At a scale of one this is a plain copy of the layer's pixels.
    if (exactlyEqual (layerKey.scale, 1.0f))
        g.drawImageAt (layer, -layerKey.origin.x, -layerKey.origin.y);
    else
        g.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / layerKey.scale).translated (-origin.x, -origin.y));
}

void VUMeterBG::paint (juce::Graphics& g)
{
    const auto key = currentKey (g.getInternalContext().getPhysicalPixelScaleFactor());

    if (! layersValid || ! (key == layerKey))
        renderLayers (key);

    drawLayer (g, underNeedle);
}

void VUMeterBG::paintOverChildren (juce::Graphics& g)
{
    if (layersValid)
        drawLayer (g, overNeedle);
}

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

    layersValid = false;
}

void VUMeterBG::setActive (bool on)
{
    // A missing picture (one that failed to load) is simply left out.
    if (bandPicture != nullptr)
        bandPicture->setAlpha (on ? 1.0f : 0.5f);

    if (glass != nullptr)
        glass->setAlpha (on ? 1.0f : 0.5f);

    needle.needleColour = on ? Palette::needle() : Palette::dimmedNeedle();
    layersValid = false;
    repaint();
}
