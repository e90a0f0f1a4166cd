/*
 * Compares two captured client areas, counts their colours up to a cap, and writes a capture to
 * disk as a 24-bit BMP. Pixels are held as 0x00RRGGBB values, top row first.
 */
#include "CapturedPixels.h"

#include <windows.h>

#include <cstdio>
#include <set>

long CapturedPixels::countChanged (const CapturedPixels& other) const
{
    // When the sizes differ, every pixel counts as changed, measured by this capture's own size.
    if (width != other.width || height != other.height)
        return (long) width * height;

    long changed = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
        changed += rgb[i] != other.rgb[i] ? 1 : 0;
    return changed;
}

int CapturedPixels::countColours (int limit) const
{
    std::set<std::uint32_t> colours;
    for (auto c : rgb)
        if (colours.insert (c).second && (int) colours.size() >= limit)
            break;
    return (int) colours.size();
}

bool CapturedPixels::saveBmp (const std::string& path) const
{
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and rounds up to 16.
    // The padding stays zero because the row buffer starts zeroed.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t imageBytes = (std::uint32_t) rowBytes * (std::uint32_t) height;

    BITMAPFILEHEADER file {};
    BITMAPINFOHEADER info {};
    file.bfType = 0x4d42; // "BM"
    file.bfOffBits = sizeof (file) + sizeof (info);
    file.bfSize = file.bfOffBits + imageBytes;
    info.biSize = sizeof (info);
    info.biWidth = width;
    // A positive height makes the file bottom-up, which is why the loop writes from the last row
    // to the first.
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
            // BMP stores blue, green, red, so the low byte of 0x00RRGGBB, which is blue, goes
            // first.
            row[(size_t) x * 3 + 0] = (unsigned char) (c & 0xff);
            row[(size_t) x * 3 + 1] = (unsigned char) ((c >> 8) & 0xff);
            row[(size_t) x * 3 + 2] = (unsigned char) ((c >> 16) & 0xff);
        }
        ok = std::fwrite (row.data(), 1, row.size(), f) == row.size();
    }

    // The close result counts too, so a failed final flush also returns false.
    return std::fclose (f) == 0 && ok;
}
