#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** The pixels of a window's client area, 0x00RRGGBB, top row first. */
struct CapturedPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    /** The number of pixels that differ from the same place in `other`
        (all of them when the sizes differ). */
    long countChanged (const CapturedPixels& other) const;

    /** The number of distinct colours, up to `limit`: a window that shows
        nothing has one. */
    int countColours (int limit) const;

    /** Writes a 24-bit BMP (which OCR tools read); false on failure. */
    bool saveBmp (const std::string& path) const;
};
