#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** log10 and 10^y for single-precision audio levels, evaluated in double
    precision and rounded once to float, so each result is the correctly
    rounded value in all but vanishingly rare near-halfway cases (libm's
    single-precision versions are within about an ulp of it as well).

    The scalar functions and the SSE2 lanes do the very same double operations
    in the same order, so a value gets the same result whichever path computes
    it and on every x86 build. The point is speed: four values per call, no
    calls into libm, no table lookups.
*/
namespace DecibelMath
{
namespace detail
{
    constexpr double log10Of2 = 0.30102999566398119521;
    constexpr double log10OfE = 0.43429448190325182765;
    constexpr double log2Of10 = 3.32192809488736234787;
    constexpr double ln2 = 0.69314718055994530942;
    constexpr float sqrt2 = 1.41421356f;

    inline std::uint32_t bitsOf (float x) noexcept
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }

    inline float fromBits (std::uint32_t b) noexcept
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }

    /** ln(m) for m in [sqrt(1/2), sqrt(2)]: 2 atanh(s), s = (m - 1) / (m + 1),
            |s| <= 0.1716, series to s^17 (truncation below 1e-14 relative). */
    inline double lnNearOne (double m) noexcept
    {
        const auto s = (m - 1.0) / (m + 1.0);
        const auto z = s * s;
        auto p = 1.0 / 17.0;
        p = p * z + 1.0 / 15.0;
        p = p * z + 1.0 / 13.0;
        p = p * z + 1.0 / 11.0;
        p = p * z + 1.0 / 9.0;
        p = p * z + 1.0 / 7.0;
        p = p * z + 1.0 / 5.0;
        p = p * z + 1.0 / 3.0;
        p = p * z + 1.0;
        return 2.0 * s * p;
    }

    /** 2^r for |r| <= 0.5: e^(r ln 2) by its Taylor series to the 12th power
            (truncation below 1e-15 relative). */
    inline double exp2Small (double r) noexcept
    {
        const auto u = r * ln2;
        auto p = 1.0 / 479001600.0;
        p = p * u + 1.0 / 39916800.0;
        p = p * u + 1.0 / 3628800.0;
        p = p * u + 1.0 / 362880.0;
        p = p * u + 1.0 / 40320.0;
        p = p * u + 1.0 / 5040.0;
        p = p * u + 1.0 / 720.0;
        p = p * u + 1.0 / 120.0;
        p = p * u + 1.0 / 24.0;
        p = p * u + 1.0 / 6.0;
        p = p * u + 0.5;
        p = p * u + 1.0;
        p = p * u + 1.0;
        return p;
    }
} // namespace detail

/** log10(|x|) for finite x; +-0 -> -inf, inf -> inf, NaN -> NaN. */
inline float log10 (float x) noexcept
{
    using namespace detail;
    auto bits = bitsOf (x) & 0x7fffffffu;

    if (bits == 0)
        return -std::numeric_limits<float>::infinity();
    if (bits >= 0x7f800000u)
        return x + x;

    // A denormal is its integer bit pattern times 2^-149; that integer
    // converts to a normal float exactly.
    int offset = -127;
    if (bits < 0x00800000u)
    {
        bits = bitsOf ((float) (std::int32_t) bits);
        offset = -127 - 149;
    }

    auto e = (int) (bits >> 23) + offset;
    auto m = fromBits ((bits & 0x007fffffu) | 0x3f800000u);
    if (m > sqrt2)
    {
        m *= 0.5f;
        ++e;
    }

    return (float) ((double) e * log10Of2 + lnNearOne ((double) m) * log10OfE);
}

/** 10^y. */
inline float exp10 (float y) noexcept
{
    using namespace detail;

    if (std::isnan (y))
        return 10.0f + y;

    // Beyond +-200 octaves every float result is already 0 or inf.
    const auto t = std::fmin (200.0, std::fmax (-200.0, (double) y * log2Of10));
    const auto n = std::nearbyint (t);
    const auto r = t - n;

    const auto scaleBits = (std::uint64_t) ((std::int64_t) n + 1023) << 52;
    double scale;
    std::memcpy (&scale, &scaleBits, sizeof scale);

    return (float) (exp2Small (r) * scale);
}

#if defined(__SSE2__)
namespace detail
{
    inline __m128d horner (__m128d p, __m128d x, double c) noexcept
    {
        return _mm_add_pd (_mm_mul_pd (p, x), _mm_set1_pd (c));
    }

    inline __m128d lnNearOne (__m128d m) noexcept
    {
        const auto one = _mm_set1_pd (1.0);
        const auto s = _mm_div_pd (_mm_sub_pd (m, one), _mm_add_pd (m, one));
        const auto z = _mm_mul_pd (s, s);
        auto p = _mm_set1_pd (1.0 / 17.0);
        p = horner (p, z, 1.0 / 15.0);
        p = horner (p, z, 1.0 / 13.0);
        p = horner (p, z, 1.0 / 11.0);
        p = horner (p, z, 1.0 / 9.0);
        p = horner (p, z, 1.0 / 7.0);
        p = horner (p, z, 1.0 / 5.0);
        p = horner (p, z, 1.0 / 3.0);
        p = horner (p, z, 1.0);
        return _mm_mul_pd (_mm_mul_pd (_mm_set1_pd (2.0), s), p);
    }

    inline __m128d exp2Small (__m128d r) noexcept
    {
        const auto u = _mm_mul_pd (r, _mm_set1_pd (ln2));
        auto p = _mm_set1_pd (1.0 / 479001600.0);
        p = horner (p, u, 1.0 / 39916800.0);
        p = horner (p, u, 1.0 / 3628800.0);
        p = horner (p, u, 1.0 / 362880.0);
        p = horner (p, u, 1.0 / 40320.0);
        p = horner (p, u, 1.0 / 5040.0);
        p = horner (p, u, 1.0 / 720.0);
        p = horner (p, u, 1.0 / 120.0);
        p = horner (p, u, 1.0 / 24.0);
        p = horner (p, u, 1.0 / 6.0);
        p = horner (p, u, 0.5);
        p = horner (p, u, 1.0);
        p = horner (p, u, 1.0);
        return p;
    }

    /** e * log10(2) + ln(m) * log10(e) for two lanes. */
    inline __m128 log10Pair (__m128d e, __m128d m) noexcept
    {
        const auto l = _mm_add_pd (_mm_mul_pd (e, _mm_set1_pd (log10Of2)), _mm_mul_pd (lnNearOne (m), _mm_set1_pd (log10OfE)));
        return _mm_cvtpd_ps (l);
    }

    inline __m128 exp10Pair (__m128d y) noexcept
    {
        auto t = _mm_mul_pd (y, _mm_set1_pd (log2Of10));
        t = _mm_min_pd (_mm_max_pd (t, _mm_set1_pd (-200.0)), _mm_set1_pd (200.0));
        const auto ni = _mm_cvtpd_epi32 (t); // nearest, as nearbyint in the default mode
        const auto r = _mm_sub_pd (t, _mm_cvtepi32_pd (ni));
        const auto biased = _mm_add_epi32 (ni, _mm_set1_epi32 (1023));
        const auto scale = _mm_castsi128_pd (_mm_slli_epi64 (_mm_unpacklo_epi32 (biased, _mm_setzero_si128()), 52));
        return _mm_cvtpd_ps (_mm_mul_pd (exp2Small (r), scale));
    }
} // namespace detail

/** log10 of four values >= 0; the same results as the scalar log10. */
inline __m128 log10 (__m128 x) noexcept
{
    using namespace detail;
    const auto absMask = _mm_set1_epi32 (0x7fffffff);
    auto bits = _mm_and_si128 (_mm_castps_si128 (x), absMask);

    // Denormals: their integer pattern as a float, 149 octaves lower.
    const auto isDenormal = _mm_cmplt_epi32 (bits, _mm_set1_epi32 (0x00800000));
    const auto asInteger = _mm_castps_si128 (_mm_cvtepi32_ps (bits));
    bits = _mm_or_si128 (_mm_and_si128 (isDenormal, asInteger), _mm_andnot_si128 (isDenormal, bits));
    const auto offset = _mm_or_si128 (_mm_and_si128 (isDenormal, _mm_set1_epi32 (-127 - 149)), _mm_andnot_si128 (isDenormal, _mm_set1_epi32 (-127)));

    auto e = _mm_add_epi32 (_mm_srli_epi32 (bits, 23), offset);
    auto m = _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x007fffff)), _mm_set1_epi32 (0x3f800000)));
    const auto above = _mm_cmpgt_ps (m, _mm_set1_ps (sqrt2));
    m = _mm_or_ps (_mm_and_ps (above, _mm_mul_ps (m, _mm_set1_ps (0.5f))), _mm_andnot_ps (above, m));
    e = _mm_sub_epi32 (e, _mm_castps_si128 (above)); // above is -1 where true

    const auto lo = log10Pair (_mm_cvtepi32_pd (e), _mm_cvtps_pd (m));
    const auto hi = log10Pair (_mm_cvtepi32_pd (_mm_shuffle_epi32 (e, _MM_SHUFFLE (1, 0, 3, 2))), _mm_cvtps_pd (_mm_movehl_ps (m, m)));
    auto result = _mm_movelh_ps (lo, hi);

    // Integer tests, so a denormal is not taken for zero when the CPU is set
    // to treat denormal inputs as zero.
    const auto absBits = _mm_and_si128 (_mm_castps_si128 (x), absMask);
    const auto isZero = _mm_castsi128_ps (_mm_cmpeq_epi32 (absBits, _mm_setzero_si128()));
    const auto notFinite = _mm_castsi128_ps (_mm_cmpgt_epi32 (absBits, _mm_set1_epi32 (0x7f7fffff)));
    result = _mm_or_ps (_mm_and_ps (isZero, _mm_set1_ps (-std::numeric_limits<float>::infinity())), _mm_andnot_ps (isZero, result));
    result = _mm_or_ps (_mm_and_ps (notFinite, _mm_add_ps (x, x)), _mm_andnot_ps (notFinite, result));
    return result;
}

/** 10^y for four values; the same results as the scalar exp10. */
inline __m128 exp10 (__m128 y) noexcept
{
    using namespace detail;
    const auto lo = exp10Pair (_mm_cvtps_pd (y));
    const auto hi = exp10Pair (_mm_cvtps_pd (_mm_movehl_ps (y, y)));
    auto result = _mm_movelh_ps (lo, hi);

    const auto isNaN = _mm_cmpunord_ps (y, y);
    return _mm_or_ps (_mm_and_ps (isNaN, _mm_add_ps (_mm_set1_ps (10.0f), y)), _mm_andnot_ps (isNaN, result));
}
#endif
} // namespace DecibelMath
