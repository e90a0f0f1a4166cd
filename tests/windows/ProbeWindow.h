#pragma once

#include "CapturedPixels.h"

#include <windows.h>

#include <functional>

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
    CapturedPixels capture() const;

private:
    HWND window = nullptr;
    int width = 0;
    int height = 0;
};
