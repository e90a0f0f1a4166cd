#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/** The pixels of a window's client area, 0x00RRGGBB, top row first. */
struct WindowPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    /** The number of pixels that differ from the same place in `other`
        (all of them when the sizes differ). */
    long countChanged (const WindowPixels& other) const;

    /** The number of distinct colours, up to `limit`: a window that shows
        nothing has one. */
    int countColours (int limit) const;

    /** Writes a 24-bit BMP (which OCR tools read); false on failure. */
    bool saveBmp (const std::string& path) const;
};

/** A host's plug-in window: a top-level window whose client area a plug-in
    view fills, and the message loop a host runs for it. */
class ProbeWindow
{
public:
    ProbeWindow (int clientWidth, int clientHeight, const char* title);
    ~ProbeWindow();

    HWND handle() const { return window; }

    /** Runs the message loop for `milliseconds`, calling `each` about every
        5 ms between messages. */
    void pump (int milliseconds, const std::function<void()>& each = {});

    /** Asks the system to repaint the whole window, children included, as a
        host does when it redraws, and lets the paints through. */
    void redraw();

    /** What the window shows now, read back from its device context. */
    WindowPixels capture() const;

private:
    HWND window = nullptr;
    int width = 0;
    int height = 0;
};
