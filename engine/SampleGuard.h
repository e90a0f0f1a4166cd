#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** Keeps samples that would poison the recursive state of the signal path (a
    NaN, an infinity, or a value so large that a few gains later it overflows)
    out of it, and resets state that went non-finite all the same.

    One NaN reaching a filter, a smoother or a follower stays in its state for
    good, and every later block inherits it. A host, or a plug-in before ours,
    can hand us such a sample; we silence it (replace it with 0) on the way in.
    The test is one vectorised pass per channel and block; the replacing only
    runs when that pass finds something.
*/
namespace SampleGuard
{
/** The largest magnitude let into the signal path: 600 dB above full scale.
    No real signal comes near it, and from here every gain, filter and
    oversampler on the way (+48 dB of gain at most, three bands summed) stays
    far inside the float range. */
constexpr float largestUsableSample = 1.0e30f;

/** Replaces each sample that is not finite or larger than largestUsableSample
    with 0, in every channel. Returns true when it replaced any. */
bool silenceUnusable (juce::AudioBuffer<float>& buffer) noexcept;

/** True when every sample is finite. */
bool allFinite (const float* samples, int numSamples) noexcept;

/** Replaces each non-finite sample (NaN, +-inf) with 0; true when it replaced any.
    For state and working buffers, where large finite values are legitimate. */
bool zeroNonFinite (float* samples, int numSamples) noexcept;
bool zeroNonFinite (juce::AudioBuffer<float>& buffer) noexcept;

/** Sets a value that is not finite back to resetValue; true when it did. */
template <typename Type>
bool resetIfNotFinite (Type& value, Type resetValue = Type (0)) noexcept
{
    if (std::isfinite (value))
        return false;

    value = resetValue;
    return true;
}
} // namespace SampleGuard
