#pragma once

#include <functional>

/** True when two numbers are exactly equal (NaN equals nothing).

    Most comparisons of floating-point values for equality are mistakes, so the
    build warns about `==` on them. The few places here that mean it — a list
    entry that is an exact marker number, a coefficient that has not changed
    since the last block, a value that was set and is read back — say so by
    calling this. (JUCE 7.0.8 has juce::exactlyEqual for the same purpose; the
    JUCE we build on does not.)
*/
template <typename T>
constexpr bool exactlyEqual (T a, T b) noexcept
{
    return std::equal_to<T>() (a, b);
}
