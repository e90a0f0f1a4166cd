#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

/** A float's bit pattern, for checks that must hold to the last bit (where
    == would also take -0 for +0 and never match two NaNs). */
inline std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

/** The float with the given bit pattern. */
inline float floatFromBits (std::uint32_t b)
{
    float x;
    std::memcpy (&x, &b, sizeof x);
    return x;
}

/** Distance in representable floats (so 0 between -0 and +0); 0 for two NaNs,
    the largest distance for a NaN against a number. */
inline std::int64_t ulpDistance (float a, float b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b) ? 0 : std::numeric_limits<std::int64_t>::max();

    const auto ordered = [] (float x)
    {
        const auto bits = (std::int32_t) bitsOf (x);
        return bits < 0 ? -(std::int64_t) (bits & 0x7fffffff) : (std::int64_t) bits;
    };
    return std::abs (ordered (a) - ordered (b));
}
