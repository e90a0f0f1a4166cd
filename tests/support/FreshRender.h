#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

/** Renders a component and everything inside it reusing no buffered image:
    every component buffered to an image (setBufferedToImage) is painted whole
    into a buffer of its own, as the framework's buffer is when all of it is
    out of date, and drawn from that.

    A component's own snapshot draws a buffered child from the child's
    buffered image, which is brought up to date only where the child or
    something inside it repainted. A repaint that a widget inside a buffered
    panel misses is then missing from the snapshot exactly as from the window,
    and a comparison of the two cannot see it. Painting each buffered
    component into a buffer of its own, rather than straight into the render,
    keeps the pixels as the window's paint makes them: a shape drawn into a
    buffer and then composited comes out apart, by as much as 16 levels at
    its antialiased edges, from the same shape drawn straight onto what lies
    beneath. Pictures that a component keeps by itself (the band meter's
    layers in VUMeterBG, rendered again whenever what they show changes) are
    its own paint's business and are used as it uses them.

    Nothing the live components hold is touched: their buffered images are set
    aside for the render and put back as they were, with their contents and
    their record of what is out of date, and no repaint is raised. So the
    window that shows these components paints exactly as it would have
    without the render.

    The buffers and the picture are kept from one render to the next, so that
    rendering every frame of a long session does not allocate and clear
    megabytes of fresh memory each time; each render paints all of them anew.
    Message thread only. */
class FreshRender
{
public:
    FreshRender();
    ~FreshRender();

    /** The component's render as of now, ARGB, the size of its bounds. The
        next call paints into the same image. */
    juce::Image render (juce::Component& component);

private:
    class BuffersInPlace;

    struct Buffer
    {
        juce::Component::SafePointer<juce::Component> owner;
        std::unique_ptr<juce::CachedComponentImage> image;
    };

    /** This renderer's buffer for every buffered component it has met. */
    std::map<juce::Component*, Buffer> buffers;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE (FreshRender)
};
