#include "engine/DecibelMath.h"
#include "engine/GainComputer.h"
#include "support/FloatBits.h"
#include "support/TestSeed.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The decibel conversions replace libm's log10f and powf(10, y) in the gain
// computer; they must stay within 2 ulp of them over every input they can get.
namespace
{
/** Every stride-th float from the smallest denormal up to `last`, plus the
        powers of two and their neighbours. */
std::vector<float> sweep (std::uint32_t first, std::uint32_t last, std::uint32_t stride)
{
    std::vector<float> xs;
    for (std::uint64_t b = first; b <= last; b += stride)
        xs.push_back (floatFromBits ((std::uint32_t) b));
    for (std::uint32_t e = 0; e < 255; ++e)
        for (int d : { -1, 0, 1 })
        {
            const auto b = (std::int64_t) (e << 23) + d;
            if (b >= (std::int64_t) first && b <= (std::int64_t) last)
                xs.push_back (floatFromBits ((std::uint32_t) b));
        }
    return xs;
}

template <typename Scalar, typename Vector, typename Reference>
void expectWithinTwoUlp (const std::vector<float>& xs, Scalar scalar, Vector vector, Reference reference)
{
    std::int64_t worst = 0;
    float worstAt = 0.0f;

    for (size_t i = 0; i < xs.size(); ++i)
    {
        const auto mine = scalar (xs[i]);
        const auto d = ulpDistance (mine, reference (xs[i]));
        if (d > worst)
        {
            worst = d;
            worstAt = xs[i];
        }
    }

    EXPECT_LE (worst, 2) << "worst at " << worstAt << ": " << scalar (worstAt) << " vs " << reference (worstAt);

#if defined(__SSE2__)
    // The vector lanes give exactly the scalar results.
    for (size_t i = 0; i + 4 <= xs.size(); i += 4)
    {
        alignas (16) float out[4];
        _mm_store_ps (out, vector (_mm_loadu_ps (&xs[i])));
        for (size_t k = 0; k < 4; ++k)
            ASSERT_EQ (ulpDistance (out[k], scalar (xs[i + k])), 0) << "at " << xs[i + k];
    }
#else
    juce::ignoreUnused (vector);
#endif
}

#if defined(__SSE2__)
__m128 vectorLog10 (__m128 x)
{
    return DecibelMath::log10 (x);
}
__m128 vectorExp10 (__m128 x) { return DecibelMath::exp10 (x); }
#else
float vectorLog10 (float x)
{
    return x;
}
float vectorExp10 (float x) { return x; }
#endif
} // namespace

TEST (DecibelMath, Log10WithinTwoUlpOfLibmFromDenormalsToTheLargestFloat)
{
    // Denormals densely, then the whole normal range.
    auto xs = sweep (1, 0x007fffff, 97);
    const auto normals = sweep (0x00800000, 0x7f7fffff, 61);
    xs.insert (xs.end(), normals.begin(), normals.end());

    expectWithinTwoUlp (
        xs,
        [] (float x)
        { return DecibelMath::log10 (x); },
        vectorLog10,
        [] (float x)
        { return std::log10 (x); });
}

TEST (DecibelMath, Log10SpecialValues)
{
    const auto inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ (DecibelMath::log10 (0.0f), -inf);
    EXPECT_EQ (DecibelMath::log10 (-0.0f), -inf);
    EXPECT_EQ (DecibelMath::log10 (inf), inf);
    EXPECT_TRUE (std::isnan (DecibelMath::log10 (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (DecibelMath::log10 (1.0f), 0.0f);
    EXPECT_EQ (DecibelMath::log10 (1000.0f), 3.0f);

    // Denormals keep their value when the CPU treats denormal inputs as zero,
    // as it does inside processBlock.
    const auto smallest = std::numeric_limits<float>::denorm_min();
    const auto expected = DecibelMath::log10 (smallest);
    EXPECT_NEAR (expected, -44.8534f, 1e-4f);
    juce::ScopedNoDenormals noDenormals;
    EXPECT_EQ (DecibelMath::log10 (smallest), expected);
#if defined(__SSE2__)
    EXPECT_EQ (_mm_cvtss_f32 (DecibelMath::log10 (_mm_set1_ps (smallest))), expected);
#endif
}

TEST (DecibelMath, Exp10WithinTwoUlpOfLibmOverTheRangeOfGains)
{
    // 10^y is finite and non-zero for y in about [-45.7, 38.5]; sweep past both ends.
    auto xs = sweep (0x00000000, 0x42480000, 53);             // 0 .. 50
    const auto negative = sweep (0x80000000, 0xc2480000, 53); // -0 .. -50
    xs.insert (xs.end(), negative.begin(), negative.end());

    expectWithinTwoUlp (
        xs,
        [] (float y)
        { return DecibelMath::exp10 (y); },
        vectorExp10,
        [] (float y)
        { return std::pow (10.0f, y); });
}

TEST (DecibelMath, Exp10SpecialValues)
{
    const auto inf = std::numeric_limits<float>::infinity();
    for (float y : { 0.0f, -0.0f, 1.0f, -inf, inf, 1.0e30f, -1.0e30f, 2.0f, -3.0f })
        EXPECT_EQ (DecibelMath::exp10 (y), std::pow (10.0f, y)) << y;
    EXPECT_TRUE (std::isnan (DecibelMath::exp10 (std::numeric_limits<float>::quiet_NaN())));
#if defined(__SSE2__)
    alignas (16) float out[4];
    _mm_store_ps (out, DecibelMath::exp10 (_mm_setr_ps (-inf, inf, std::numeric_limits<float>::quiet_NaN(), 0.0f)));
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[1], inf);
    EXPECT_TRUE (std::isnan (out[2]));
    EXPECT_EQ (out[3], 1.0f);
#endif
}

TEST (DecibelMath, GainComputerStaysWithinRoundingOfTheLibmFormulas)
{
    // The gain computer with libm's functions, written out, against the real one
    // over a signal that sweeps through the knee, silence and full scale.
    GainComputer gc;
    gc.prepare (48000.0);
    gc.setRatio (4.0f);
    gc.setKnee (18.0f);
    gc.setThreshold (-30.0f);
    gc.setAttackTime (1.0f);
    gc.setReleaseTime (50.0f);

    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    std::vector<float> input (4099), gains (input.size());
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = (i % 1000 < 50) ? 0.0f : std::pow (10.0f, -3.0f * rng.nextFloat()) * (rng.nextBool() ? 1.0f : -1.0f);

    float s = 0.0f;
    for (int run = 0; run < 3; ++run)
    {
        gc.computeGains (input.data(), gains.data(), (int) input.size());

        for (size_t i = 0; i < input.size(); ++i)
        {
            const auto level = 20.0f * std::log10 (std::abs (input[i]));
            const auto d = gc.staticGainChange (level + 30.0f) - s;
            s = s + d * (d < 0.0f ? gc.getAttackCoefficient() : gc.getReleaseCoefficient());
            const auto expected = std::pow (10.0f, 0.05f * s);
            ASSERT_NEAR (gains[i], expected, 1e-5f * expected) << "run " << run << ", sample " << i;
        }
        s = gc.getState();
    }
}

TEST (DecibelMath, GainComputerVectorPathMatchesTheScalarPathAndLibmOverTheDenseSweep)
{
    // The levels of the log10 sweep, every other one negative, through the
    // gain computer in runs long enough for its four-lane code (with a
    // three-sample tail), against the same levels one sample per run (the
    // scalar code only), and against the formulas with libm's log10f and
    // powf. Zero times make each gain follow its own level's curve.
    auto levels = sweep (1, 0x007fffff, 97);
    const auto normals = sweep (0x00800000, 0x7f7fffff, 61);
    levels.insert (levels.end(), normals.begin(), normals.end());
    for (size_t i = 1; i < levels.size(); i += 2)
        levels[i] = -levels[i];

    GainComputer vector, scalar, settings;
    for (auto* gc : { &vector, &scalar, &settings })
    {
        gc->prepare (48000.0);
        gc->setRatio (4.0f);
        gc->setKnee (18.0f);
        gc->setThreshold (-30.0f);
        gc->setAttackTime (0.0f);
        gc->setReleaseTime (0.0f);
    }

    constexpr size_t run = 4099;
    std::vector<float> vectorGains (run), scalarGains (run);
    float s = 0.0f;
    std::int64_t worstToScalar = 0;
    float worstToScalarAt = 0.0f;

    for (size_t start = 0; start < levels.size(); start += run)
    {
        const auto n = std::min (run, levels.size() - start);
        vector.computeGains (&levels[start], vectorGains.data(), (int) n);
        for (size_t i = 0; i < n; ++i)
            scalar.computeGains (&levels[start + i], &scalarGains[i], 1);

        for (size_t i = 0; i < n; ++i)
        {
            const auto x = levels[start + i];
            const auto toScalar = ulpDistance (vectorGains[i], scalarGains[i]);
            if (toScalar > worstToScalar)
            {
                worstToScalar = toScalar;
                worstToScalarAt = x;
            }

            const auto level = 20.0f * std::log10 (std::abs (x));
            const auto d = settings.staticGainChange (level + 30.0f) - s;
            s = s + d * (d < 0.0f ? settings.getAttackCoefficient() : settings.getReleaseCoefficient());
            const auto expected = std::pow (10.0f, 0.05f * s);

            // The gain computer's own tolerance against libm (1e-5 of the
            // gain), except where the level in dB is too large for float to
            // hold it that closely: above about +640 dB, where four steps of
            // the level (6e-5 dB each) move the gain by more than that.
            const auto levelStep = std::nextafter (std::abs (level), std::numeric_limits<float>::infinity()) - std::abs (level);
            const auto tolerance = std::max (1e-5f, 4.0f * levelStep * 0.11512925f); // ln(10) / 20 per dB
            ASSERT_NEAR (vectorGains[i], expected, tolerance * expected) << "level " << x << " (" << level << " dB)";
        }
    }

    EXPECT_EQ (worstToScalar, 0) << "the four lanes must give exactly the scalar gains; worst at " << worstToScalarAt;
}
