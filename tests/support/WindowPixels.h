#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What a window shows, read back from the X server.

    JUCE paints a window into an image of its own and copies the painted
    regions to the X server (through shared memory where the server offers
    it), so what the server holds is what the user sees: only the regions
    that were repainted are ever copied, and a region nobody repainted keeps
    what it showed before. */
namespace WindowPixels
{
/** Paints whatever the peer's component has repainted since its last frame,
    as the peer's next frame would, and waits until the X server has drawn
    it, also the events the server sent back (exposures, completed copies)
    handled. */
void flush (juce::ComponentPeer& peer);

/** The window's pixels as the X server holds them now, as an RGB image of
    the window's size. Call flush() first for what is painted so far. */
juce::Image grab (juce::ComponentPeer& peer);
} // namespace WindowPixels
