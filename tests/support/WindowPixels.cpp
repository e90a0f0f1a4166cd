// JUCE's X11 declarations (its window system and its handle on Xlib) are
// visible only to a file that asks for them before JUCE's first header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "WindowPixels.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace
{
::Display* display() { return juce::XWindowSystem::getInstance()->getDisplay(); }

/** Waits until the server has carried out every request sent so far, then
    handles the events it sent meanwhile, as the message loop would: Xlib has
    read them off the connection already, so the loop would not see them
    until something else arrived. */
void syncWithServer()
{
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display(), False);
    }

    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display()));
}
} // namespace

namespace WindowPixels
{
void flush (juce::ComponentPeer& peer)
{
    const auto window = (::Window) peer.getNativeHandle();
    auto* windowSystem = juce::XWindowSystem::getInstance();

    // The peer paints nothing while a copy through shared memory is still
    // under way; the server has completed them all once it is in sync.
    syncWithServer();
    windowSystem->processPendingPaintsForWindow (window);
    jassert (windowSystem->getNumPaintsPendingForWindow (window) == 0);

    peer.performAnyPendingRepaintsNow();

    syncWithServer();
    windowSystem->processPendingPaintsForWindow (window);
}

juce::Image grab (juce::ComponentPeer& peer)
{
    const auto window = (::Window) peer.getNativeHandle();
    const auto bounds = peer.getBounds();
    juce::Image result (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);

    XImage* x = nullptr;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x = juce::X11Symbols::getInstance()->xGetImage (display(), window, 0, 0, (unsigned int) bounds.getWidth(), (unsigned int) bounds.getHeight(), AllPlanes, ZPixmap);
    }

    if (x == nullptr)
        return {};

    // The server's layout of a pixel, whatever its depth: each colour is a
    // run of bits in the pixel value that its mask marks.
    struct Channel
    {
        explicit Channel (unsigned long m)
            : mask (m)
        {
            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }
        }

        juce::uint8 operator() (unsigned long pixel) const { return (juce::uint8) (((pixel >> shift) & mask) * 255 / juce::jmax (1ul, mask)); }

        unsigned long mask;
        int shift = 0;
    };

    const Channel red (x->red_mask), green (x->green_mask), blue (x->blue_mask);
    const auto plain32 = x->bits_per_pixel == 32 && x->byte_order == LSBFirst && red.mask == 255 && green.mask == 255 && blue.mask == 255;

    {
        juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

        for (int py = 0; py < x->height; ++py)
        {
            const auto* row = reinterpret_cast<const juce::uint8*> (x->data) + py * x->bytes_per_line;

            for (int px = 0; px < x->width; ++px)
            {
                // The usual 24-bit layout is read directly; XGetPixel costs a call per pixel.
                unsigned long pixel = 0;
                if (plain32)
                    pixel = (unsigned long) row[4 * px] | ((unsigned long) row[4 * px + 1] << 8) | ((unsigned long) row[4 * px + 2] << 16);
                else
                    pixel = XGetPixel (x, px, py);

                auto* dest = reinterpret_cast<juce::PixelRGB*> (out.getPixelPointer (px, py));
                dest->setARGB (255, red (pixel), green (pixel), blue (pixel));
            }
        }
    }

    juce::X11Symbols::getInstance()->xDestroyImage (x);
    return result;
}
} // namespace WindowPixels
