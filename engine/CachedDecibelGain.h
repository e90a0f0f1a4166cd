#pragma once

#include "FloatEquality.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

/** juce::Decibels::decibelsToGain of a gain stage's level, kept from one
    block to the next.

    The gain stages read their level every block and nearly always find the
    value of the block before; the conversion is a pow, which at small host
    blocks costs more than the stage's multiply. The result is the
    conversion's own, so recomputing it only on a change keeps every sample.
*/
class CachedDecibelGain
{
public:
    float toGain (float decibels) noexcept
    {
        // NaN equals nothing, so a NaN level is converted every time, as before.
        if (! exactlyEqual (decibels, lastDecibels))
        {
            lastDecibels = decibels;
            lastGain = juce::Decibels::decibelsToGain (decibels);
        }

        return lastGain;
    }

private:
    float lastDecibels = std::numeric_limits<float>::quiet_NaN();
    float lastGain = 1.0f;
};
