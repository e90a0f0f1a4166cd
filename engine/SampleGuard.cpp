#include "SampleGuard.h"

#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SampleGuard
{
namespace
{
    /** Whether every |x[i]| <= limit (false for a NaN). */
    bool allWithin (const float* x, int n, float limit) noexcept
    {
        int i = 0;

#if defined(__SSE2__)
        {
            // "Not less than or equal" is true for a larger magnitude and for
            // an unordered (NaN) lane alike. Four accumulators keep the loop
            // from waiting on itself.
            const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
            const auto limitV = _mm_set1_ps (limit);
            auto bad0 = _mm_setzero_ps(), bad1 = _mm_setzero_ps(), bad2 = _mm_setzero_ps(), bad3 = _mm_setzero_ps();

            auto beyond = [&] (int at)
            { return _mm_cmpnle_ps (_mm_and_ps (_mm_loadu_ps (x + at), absMask), limitV); };

            for (; i + 16 <= n; i += 16)
            {
                bad0 = _mm_or_ps (bad0, beyond (i));
                bad1 = _mm_or_ps (bad1, beyond (i + 4));
                bad2 = _mm_or_ps (bad2, beyond (i + 8));
                bad3 = _mm_or_ps (bad3, beyond (i + 12));
            }

            for (; i + 4 <= n; i += 4)
                bad0 = _mm_or_ps (bad0, beyond (i));

            if (_mm_movemask_ps (_mm_or_ps (_mm_or_ps (bad0, bad1), _mm_or_ps (bad2, bad3))) != 0)
                return false;
        }
#endif

        bool bad = false;
        for (; i < n; ++i)
            bad = bad || ! (std::abs (x[i]) <= limit);

        return ! bad;
    }

    /** Zeroes every sample with |x[i]| > limit or NaN; true when there was one. */
    bool zeroBeyond (float* x, int n, float limit) noexcept
    {
        if (allWithin (x, n, limit))
            return false;

        for (int i = 0; i < n; ++i)
            if (! (std::abs (x[i]) <= limit))
                x[i] = 0.0f;

        return true;
    }

    bool zeroBeyond (juce::AudioBuffer<float>& buffer, float limit) noexcept
    {
        bool any = false;

        // Read pointers for the test: a clean channel keeps its marks as they are.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            if (! allWithin (buffer.getReadPointer (ch), buffer.getNumSamples(), limit))
                any = zeroBeyond (buffer.getWritePointer (ch), buffer.getNumSamples(), limit) || any;

        return any;
    }

    constexpr float largestFinite = std::numeric_limits<float>::max();
} // namespace

bool silenceUnusable (juce::AudioBuffer<float>& buffer) noexcept
{
    return zeroBeyond (buffer, largestUsableSample);
}

bool allFinite (const float* samples, int numSamples) noexcept
{
    return allWithin (samples, numSamples, largestFinite);
}

bool zeroNonFinite (float* samples, int numSamples) noexcept
{
    return zeroBeyond (samples, numSamples, largestFinite);
}

bool zeroNonFinite (juce::AudioBuffer<float>& buffer) noexcept
{
    return zeroBeyond (buffer, largestFinite);
}
} // namespace SampleGuard
