#include "ProbeWindow.h"

#include <cstdio>
#include <set>

long WindowPixels::countChanged (const WindowPixels& other) const
{
    if (width != other.width || height != other.height)
        return (long) width * height;

    long changed = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
        changed += rgb[i] != other.rgb[i] ? 1 : 0;
    return changed;
}

int WindowPixels::countColours (int limit) const
{
    std::set<std::uint32_t> colours;
    for (auto c : rgb)
        if (colours.insert (c).second && (int) colours.size() >= limit)
            break;
    return (int) colours.size();
}

bool WindowPixels::saveBmp (const std::string& path) const
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t imageBytes = (std::uint32_t) rowBytes * (std::uint32_t) height;

    BITMAPFILEHEADER file {};
    BITMAPINFOHEADER info {};
    file.bfType = 0x4d42; // "BM"
    file.bfOffBits = sizeof (file) + sizeof (info);
    file.bfSize = file.bfOffBits + imageBytes;
    info.biSize = sizeof (info);
    info.biWidth = width;
    info.biHeight = height; // bottom row first
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = imageBytes;

    FILE* f = std::fopen (path.c_str(), "wb");
    if (f == nullptr)
        return false;

    bool ok = std::fwrite (&file, sizeof (file), 1, f) == 1 && std::fwrite (&info, sizeof (info), 1, f) == 1;
    std::vector<unsigned char> row ((size_t) rowBytes, 0);

    for (int y = height - 1; ok && y >= 0; --y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto c = rgb[(size_t) y * (size_t) width + (size_t) x];
            row[(size_t) x * 3 + 0] = (unsigned char) (c & 0xff);
            row[(size_t) x * 3 + 1] = (unsigned char) ((c >> 8) & 0xff);
            row[(size_t) x * 3 + 2] = (unsigned char) ((c >> 16) & 0xff);
        }
        ok = std::fwrite (row.data(), 1, row.size(), f) == row.size();
    }

    return std::fclose (f) == 0 && ok;
}

namespace
{
const char* windowClassName = "WendrelProbeWindow";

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
    RegisterClassA (&windowClass);

    // The view fills the client area exactly.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame { 0, 0, clientWidth, clientHeight };
    AdjustWindowRect (&frame, style, FALSE);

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

    UnregisterClassA (windowClassName, GetModuleHandleA (nullptr));
}

void ProbeWindow::pump (int milliseconds, const std::function<void()>& each)
{
    const auto end = GetTickCount64() + (ULONGLONG) milliseconds;

    while (GetTickCount64() < end)
    {
        MSG message;
        while (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageA (&message);
        }

        if (each)
            each();

        MsgWaitForMultipleObjects (0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void ProbeWindow::redraw()
{
    RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump (100);
}

WindowPixels ProbeWindow::capture() const
{
    WindowPixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.assign ((size_t) width * (size_t) height, 0);

    HDC source = GetDC (window);
    HDC memory = CreateCompatibleDC (source);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);

    if (bitmap != nullptr && bits != nullptr)
    {
        auto* previous = SelectObject (memory, bitmap);
        BitBlt (memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
        GdiFlush();

        const auto* p = static_cast<const std::uint32_t*> (bits);
        for (size_t i = 0; i < pixels.rgb.size(); ++i)
            pixels.rgb[i] = p[i] & 0xffffff;

        SelectObject (memory, previous);
        DeleteObject (bitmap);
    }

    DeleteDC (memory);
    ReleaseDC (window, source);
    return pixels;
}
