#include "FreshRender.h"

#include <utility>
#include <vector>

namespace
{
// The framework offers no way to take a component's buffered image away and
// give it back: setCachedComponentImage() and setBufferedToImage() destroy
// the one it has, and the former also repaints the component, which would
// mark the window under test for painting. The member itself is private; an
// explicit instantiation may name it (access is not checked there) and hands
// a pointer to it out through a friend function.
using CachedImageMember = std::unique_ptr<juce::CachedComponentImage> juce::Component::*;

CachedImageMember cachedImageMember();

template <CachedImageMember member>
struct CachedImageAccess
{
    friend CachedImageMember cachedImageMember() { return member; }
};

template struct CachedImageAccess<&juce::Component::cachedImage>;

std::unique_ptr<juce::CachedComponentImage>& bufferOf (juce::Component& c) { return c.*cachedImageMember(); }
} // namespace

/** While it lives, every buffered component of a tree has the renderer's
    buffer for it in place of its own, wholly out of date. */
class FreshRender::BuffersInPlace
{
public:
    BuffersInPlace (FreshRender& r, juce::Component& top)
        : renderer (r)
    {
        swapIn (top);
    }

    ~BuffersInPlace()
    {
        for (auto& [component, own] : setAside)
        {
            renderer.buffers[component].image = std::move (bufferOf (*component));
            bufferOf (*component) = std::move (own);
        }
    }

private:
    void swapIn (juce::Component& c)
    {
        if (auto& own = bufferOf (c); own != nullptr)
        {
            setAside.emplace_back (&c, std::move (own));
            auto& mine = renderer.buffers[&c];

            if (mine.owner == &c && mine.image != nullptr)
            {
                bufferOf (c) = std::move (mine.image);
                bufferOf (c)->invalidateAll();
            }
            else
            {
                // The first render of this component (or another component
                // now at the address of a deleted one): with no buffer in
                // place this makes the framework's own kind, empty, and
                // repaints nothing.
                mine.owner = &c;
                c.setBufferedToImage (true);
            }
        }

        for (auto* child : c.getChildren())
            swapIn (*child);
    }

    FreshRender& renderer;
    std::vector<std::pair<juce::Component*, std::unique_ptr<juce::CachedComponentImage>>> setAside;

    JUCE_DECLARE_NON_COPYABLE (BuffersInPlace)
};

FreshRender::FreshRender() = default;
FreshRender::~FreshRender() = default;

juce::Image FreshRender::render (juce::Component& component)
{
    // Buffers of components deleted since the last render go with them.
    for (auto i = buffers.begin(); i != buffers.end();)
        i = i->second.owner == nullptr ? buffers.erase (i) : std::next (i);

    if (picture.getWidth() != component.getWidth() || picture.getHeight() != component.getHeight())
        picture = juce::Image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    else
        picture.clear (picture.getBounds());

    const BuffersInPlace inPlace (*this, component);
    juce::Graphics g (picture);
    // As the component's own snapshot paints it.
    component.paintEntireComponent (g, true);
    return picture;
}
