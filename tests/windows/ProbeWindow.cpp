/*
 * Holds a fixed-size top-level window whose client area a plug-in view can fill, runs its message
 * loop, and reads back what it shows. The constructor registers a window class and shows the
 * window, and the destructor destroys the window and unregisters the class. pump drains queued
 * messages and calls back between waits, and redraw forces a full repaint and then pumps so the
 * paints arrive. capture copies the client area through a 32-bit top-down DIB section into a
 * vector of packed RGB values, one per pixel.
 */
#include "ProbeWindow.h"

namespace
{
const char* windowClassName = "WendrelProbeWindow";

// Every message goes to the default handling; the plug-in view's child window does its own
// painting.
LRESULT CALLBACK windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA (window, message, wParam, lParam);
}
} // namespace

ProbeWindow::ProbeWindow (int clientWidth, int clientHeight, const char* title)
    : width (clientWidth)
    , height (clientHeight)
{
    WNDCLASSA windowClass {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA (nullptr);
    windowClass.lpszClassName = windowClassName;
    windowClass.hCursor = LoadCursor (nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH) GetStockObject (BLACK_BRUSH);
    // The result goes unchecked; whether the window exists shows later in handle() being null or
    // not.
    RegisterClassA (&windowClass);

    // The view fills the client area exactly.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame { 0, 0, clientWidth, clientHeight };
    // Grows the rectangle by the caption and borders of this style, so the outer size passed below
    // leaves a client area of exactly clientWidth x clientHeight.
    AdjustWindowRect (&frame, style, FALSE);

    // The window may be null on failure; callers test handle(), and every other method assumes a
    // valid window.
    window = CreateWindowExA (0, windowClassName, title, style, 0, 0, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, windowClass.hInstance, nullptr);

    if (window != nullptr)
    {
        ShowWindow (window, SW_SHOWNORMAL);
        UpdateWindow (window);
    }
}

ProbeWindow::~ProbeWindow()
{
    if (window != nullptr)
        DestroyWindow (window);

    // Comes after DestroyWindow because Windows will not unregister a class while windows of it
    // still exist.
    UnregisterClassA (windowClassName, GetModuleHandleA (nullptr));
}

void ProbeWindow::pump (int milliseconds, const std::function<void()>& each)
{
    // Fixed deadline; the loop always runs at least one round when milliseconds is positive, and
    // never for zero or less.
    const auto end = GetTickCount64() + (ULONGLONG) milliseconds;

    while (GetTickCount64() < end)
    {
        MSG message;
        // Drains every queued message before each callback, so the callback never starves the
        // window.
        while (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageA (&message);
        }

        // An empty std::function, the default, is skipped.
        if (each)
            each();

        // Sleeps up to 5 ms but wakes early on any input, which gives the roughly 5 ms cadence of
        // the callback.
        MsgWaitForMultipleObjects (0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void ProbeWindow::redraw()
{
    // RDW_UPDATENOW sends the paints before returning; pumping for 100 ms afterwards dispatches
    // any that are posted rather than sent.
    RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump (100);
}

CapturedPixels ProbeWindow::capture() const
{
    CapturedPixels pixels;
    pixels.width = width;
    pixels.height = height;
    // Zero-filled first, so a failed DIB section yields an all-black picture of the right size.
    pixels.rgb.assign ((size_t) width * (size_t) height, 0);

    HDC source = GetDC (window);
    HDC memory = CreateCompatibleDC (source);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    // 32 bits with BI_RGB stores each pixel as B, G, R and an unused byte, which read as a
    // little-endian uint32 is 0x00RRGGBB.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);

    if (bitmap != nullptr && bits != nullptr)
    {
        auto* previous = SelectObject (memory, bitmap);
        BitBlt (memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
        // Finishes any batched GDI work so the blit has landed in the bits before they are read.
        GdiFlush();

        const auto* p = static_cast<const std::uint32_t*> (bits);
        for (size_t i = 0; i < pixels.rgb.size(); ++i)
            pixels.rgb[i] = p[i] & 0xffffff;

        // The bitmap is deselected first because a bitmap still selected into a DC cannot be
        // deleted.
        SelectObject (memory, previous);
        DeleteObject (bitmap);
    }

    DeleteDC (memory);
    ReleaseDC (window, source);
    return pixels;
}
