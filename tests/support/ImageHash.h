#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** A 64-bit FNV-1a hash of an image's size and pixels, for comparing renders
    with ones recorded earlier without keeping the pictures.

    The image is converted to ARGB first and every pixel is fed as the bytes
    A, R, G, B in that order, so the hash depends neither on the format the
    image was made in (an opaque component renders to RGB) nor on how a
    platform lays its pixels out in memory. */
inline std::uint64_t imageHash (const juce::Image& image)
{
    constexpr std::uint64_t offsetBasis = 14695981039346656037ull;
    constexpr std::uint64_t prime = 1099511628211ull;

    std::uint64_t hash = offsetBasis;
    const auto feed = [&hash] (std::uint8_t byte)
    {
        hash ^= byte;
        hash *= prime;
    };

    const auto feedWord = [&feed] (std::uint32_t word)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            feed ((std::uint8_t) (word >> shift));
    };

    if (! image.isValid())
        return hash;

    const auto argb = image.convertedToFormat (juce::Image::ARGB);
    feedWord ((std::uint32_t) argb.getWidth());
    feedWord ((std::uint32_t) argb.getHeight());

    const juce::Image::BitmapData pixels (argb, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            feedWord (reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getInARGBMaskOrder());

    return hash;
}

/** The hash as 16 lower-case hexadecimal digits. */
inline juce::String imageHashText (std::uint64_t hash)
{
    return juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16);
}
