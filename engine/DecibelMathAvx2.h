#pragma once

#include "CpuFeatures.h"
#include "DecibelMath.h"

#if WENDREL_AVX2_KERNELS
#include <immintrin.h>

/** DecibelMath's log10 and exp10 for eight floats, for processors with AVX2:
    each half of eight is the SSE2 version's two pairs in one register, with
    the same double operations in the same order (no fused multiply-adds), so
    every lane gets the same result as the scalar and SSE2 functions. Call only
    where CpuFeatures::hasAvx2() is true.
*/
namespace DecibelMath::avx2
{
namespace detail
{
    using namespace DecibelMath::detail;

    WENDREL_TARGET_AVX2 inline __m256d horner (__m256d p, __m256d x, double c) noexcept
    {
        return _mm256_add_pd (_mm256_mul_pd (p, x), _mm256_set1_pd (c));
    }

    WENDREL_TARGET_AVX2 inline __m256d lnNearOne (__m256d m) noexcept
    {
        const auto one = _mm256_set1_pd (1.0);
        const auto s = _mm256_div_pd (_mm256_sub_pd (m, one), _mm256_add_pd (m, one));
        const auto z = _mm256_mul_pd (s, s);
        auto p = _mm256_set1_pd (1.0 / 17.0);
        p = horner (p, z, 1.0 / 15.0);
        p = horner (p, z, 1.0 / 13.0);
        p = horner (p, z, 1.0 / 11.0);
        p = horner (p, z, 1.0 / 9.0);
        p = horner (p, z, 1.0 / 7.0);
        p = horner (p, z, 1.0 / 5.0);
        p = horner (p, z, 1.0 / 3.0);
        p = horner (p, z, 1.0);
        return _mm256_mul_pd (_mm256_mul_pd (_mm256_set1_pd (2.0), s), p);
    }

    WENDREL_TARGET_AVX2 inline __m256d exp2Small (__m256d r) noexcept
    {
        const auto u = _mm256_mul_pd (r, _mm256_set1_pd (ln2));
        auto p = _mm256_set1_pd (1.0 / 479001600.0);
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

    /** e * log10(2) + ln(m) * log10(e) for four lanes. */
    WENDREL_TARGET_AVX2 inline __m128 log10Four (__m128i e, __m128 m) noexcept
    {
        const auto l = _mm256_add_pd (_mm256_mul_pd (_mm256_cvtepi32_pd (e), _mm256_set1_pd (log10Of2)),
                                      _mm256_mul_pd (lnNearOne (_mm256_cvtps_pd (m)), _mm256_set1_pd (log10OfE)));
        return _mm256_cvtpd_ps (l);
    }

    WENDREL_TARGET_AVX2 inline __m128 exp10Four (__m128 y) noexcept
    {
        auto t = _mm256_mul_pd (_mm256_cvtps_pd (y), _mm256_set1_pd (log2Of10));
        t = _mm256_min_pd (_mm256_max_pd (t, _mm256_set1_pd (-200.0)), _mm256_set1_pd (200.0));
        const auto ni = _mm256_cvtpd_epi32 (t); // nearest, as nearbyint in the default mode
        const auto r = _mm256_sub_pd (t, _mm256_cvtepi32_pd (ni));
        const auto biased = _mm_add_epi32 (ni, _mm_set1_epi32 (1023));
        const auto scale = _mm256_castsi256_pd (_mm256_slli_epi64 (_mm256_cvtepi32_epi64 (biased), 52));
        return _mm256_cvtpd_ps (_mm256_mul_pd (exp2Small (r), scale));
    }
} // namespace detail

/** log10 of eight values >= 0; the same results as the scalar log10. */
WENDREL_TARGET_AVX2 inline __m256 log10 (__m256 x) noexcept
{
    using namespace detail;
    const auto absMask = _mm256_set1_epi32 (0x7fffffff);
    auto bits = _mm256_and_si256 (_mm256_castps_si256 (x), absMask);

    // Denormals: their integer pattern as a float, 149 octaves lower.
    const auto isDenormal = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (0x00800000), bits);
    const auto asInteger = _mm256_castps_si256 (_mm256_cvtepi32_ps (bits));
    bits = _mm256_blendv_epi8 (bits, asInteger, isDenormal);
    const auto offset = _mm256_blendv_epi8 (_mm256_set1_epi32 (-127), _mm256_set1_epi32 (-127 - 149), isDenormal);

    auto e = _mm256_add_epi32 (_mm256_srli_epi32 (bits, 23), offset);
    auto m = _mm256_castsi256_ps (_mm256_or_si256 (_mm256_and_si256 (bits, _mm256_set1_epi32 (0x007fffff)), _mm256_set1_epi32 (0x3f800000)));
    const auto above = _mm256_cmp_ps (m, _mm256_set1_ps (sqrt2), _CMP_GT_OQ);
    m = _mm256_blendv_ps (m, _mm256_mul_ps (m, _mm256_set1_ps (0.5f)), above);
    e = _mm256_sub_epi32 (e, _mm256_castps_si256 (above)); // above is -1 where true

    const auto lo = log10Four (_mm256_castsi256_si128 (e), _mm256_castps256_ps128 (m));
    const auto hi = log10Four (_mm256_extracti128_si256 (e, 1), _mm256_extractf128_ps (m, 1));
    auto result = _mm256_set_m128 (hi, lo);

    // Integer tests, so a denormal is not taken for zero when the CPU is set
    // to treat denormal inputs as zero.
    const auto absBits = _mm256_and_si256 (_mm256_castps_si256 (x), absMask);
    const auto isZero = _mm256_castsi256_ps (_mm256_cmpeq_epi32 (absBits, _mm256_setzero_si256()));
    const auto notFinite = _mm256_castsi256_ps (_mm256_cmpgt_epi32 (absBits, _mm256_set1_epi32 (0x7f7fffff)));
    result = _mm256_blendv_ps (result, _mm256_set1_ps (-std::numeric_limits<float>::infinity()), isZero);
    result = _mm256_blendv_ps (result, _mm256_add_ps (x, x), notFinite);
    return result;
}

/** 10^y for eight values; the same results as the scalar exp10. */
WENDREL_TARGET_AVX2 inline __m256 exp10 (__m256 y) noexcept
{
    using namespace detail;
    const auto lo = exp10Four (_mm256_castps256_ps128 (y));
    const auto hi = exp10Four (_mm256_extractf128_ps (y, 1));
    auto result = _mm256_set_m128 (hi, lo);

    const auto isNaN = _mm256_cmp_ps (y, y, _CMP_UNORD_Q);
    return _mm256_blendv_ps (result, _mm256_add_ps (_mm256_set1_ps (10.0f), y), isNaN);
}
} // namespace DecibelMath::avx2
#endif
