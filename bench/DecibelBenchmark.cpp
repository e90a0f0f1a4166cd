#include "KernelBench.h"

#include "engine/DecibelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// The gain computer's decibel conversions, DecibelMath's scalar and SSE
// versions, against the libm calls they replace (20 log10f(x) and
// powf(10, 0.05 g)) and juce::Decibels. They are not the same to the bit:
// DecibelMath's log10 is within 2 ulp of libm's and its 10^y within 1 ulp, so
// the rows show ulp_max (the largest distance of the converted values from
// libm's) and differ (how many of the 8192 inputs do not give libm's value),
// and mismatches counts the broken promises: SSE lanes that differ from the
// scalar version, and one more if a function is further from libm than that.
namespace
{
using namespace KernelBench;

/** Per block the gain computer converts one detector channel: the louder of
    the two channels, sample by sample. */
const std::vector<float>& levels()
{
    static const auto detector = []
    {
        std::vector<float> d ((size_t) sourceFrames);
        for (int i = 0; i < sourceFrames; ++i)
            d[(size_t) i] = std::max (std::abs (source().getSample (0, i)), std::abs (source().getSample (1, i)));
        return d;
    }();
    return detector;
}

/** Gain changes in dB, as the smoothing pass leaves them: 0 down to -40. */
const std::vector<float>& gainChanges()
{
    static const auto changes = []
    {
        juce::Random rng (3);
        std::vector<float> g ((size_t) sourceFrames);
        for (auto& x : g)
            x = -40.0f * rng.nextFloat();
        return g;
    }();
    return changes;
}

using Convert = void (*) (const float* in, float* out, int n);

void gainToDbLibm (const float* in, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = 20.0f * std::log10 (in[i]);
}

void gainToDbJuce (const float* in, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = juce::Decibels::gainToDecibels (in[i]);
}

void gainToDbOursScalar (const float* in, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = 20.0f * DecibelMath::log10 (in[i]);
}

void dbToGainLibm (const float* in, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = std::pow (10.0f, 0.05f * in[i]);
}

void dbToGainJuce (const float* in, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = juce::Decibels::decibelsToGain (in[i]);
}

void dbToGainOursScalar (const float* in, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = DecibelMath::exp10 (0.05f * in[i]);
}

#if defined(__SSE2__)
// Block sizes are multiples of four; the gain computer's scalar tail is the
// scalar version.
void gainToDbOursSse (const float* in, float* out, int n)
{
    const auto twenty = _mm_set1_ps (20.0f);
    for (int i = 0; i < n; i += 4)
        _mm_storeu_ps (out + i, _mm_mul_ps (twenty, DecibelMath::log10 (_mm_loadu_ps (in + i))));
}

void dbToGainOursSse (const float* in, float* out, int n)
{
    const auto twentieth = _mm_set1_ps (0.05f);
    for (int i = 0; i < n; i += 4)
        _mm_storeu_ps (out + i, DecibelMath::exp10 (_mm_mul_ps (twentieth, _mm_loadu_ps (in + i))));
}
#else
constexpr Convert gainToDbOursSse = gainToDbOursScalar;
constexpr Convert dbToGainOursSse = dbToGainOursScalar;
#endif

std::int64_t ulpDistance (float a, float b)
{
    auto ordered = [] (float x)
    {
        std::int32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits < 0 ? -(std::int64_t) (bits & 0x7fffffff) : (std::int64_t) bits;
    };

    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b) ? 0 : std::numeric_limits<std::int32_t>::max();
    return std::abs (ordered (a) - ordered (b));
}

/** A conversion as the gain computer makes it, with the libm function and
    the DecibelMath function behind it, whose distance has a claimed bound. */
struct Conversion
{
    const std::vector<float>& (*inputs)();
    Convert libm, scalar;
    float (*libmFunction) (float);
    float (*ourFunction) (float);
    std::int64_t claimedUlp;
};

float libmLog10 (float x) { return std::log10 (x); }
float ourLog10 (float x) { return DecibelMath::log10 (x); }
float libmExp10 (float db) { return std::pow (10.0f, 0.05f * db); }
float ourExp10 (float db) { return DecibelMath::exp10 (0.05f * db); }

const Conversion gainToDb { levels, gainToDbLibm, gainToDbOursScalar, libmLog10, ourLog10, 2 };
const Conversion dbToGain { gainChanges, dbToGainLibm, dbToGainOursScalar, libmExp10, ourExp10, 1 };

/** `conversion` timed with `convert`, after every input was converted with
    it and compared; `ours` checks what DecibelMath claims. */
template <const Conversion& conversion, Convert convert, bool ours>
void decibels (benchmark::State& state)
{
    const auto n = blockSizeOf (state);
    const auto& in = conversion.inputs();
    const auto size = (int) in.size();
    std::vector<float> out (in.size()), libm (in.size()), scalar (in.size());
    convert (in.data(), out.data(), size);
    conversion.libm (in.data(), libm.data(), size);
    conversion.scalar (in.data(), scalar.data(), size);

    std::int64_t worst = 0;
    int differ = 0;

    for (size_t i = 0; i < in.size(); ++i)
    {
        const auto d = ulpDistance (out[i], libm[i]);
        worst = std::max (worst, d);
        differ += d != 0 ? 1 : 0;
    }

    Comparison comparison;

    if (ours)
    {
        comparison.compare (out.data(), scalar.data(), size, "against the scalar version, input");

        // The bound holds for the function itself; the factor 20 can round
        // its distance up by one more ulp.
        std::int64_t worstOfFunction = 0;
        for (const auto x : in)
            worstOfFunction = std::max (worstOfFunction, ulpDistance (conversion.ourFunction (x), conversion.libmFunction (x)));

        if (worstOfFunction > conversion.claimedUlp)
            comparison.fail (std::to_string (worstOfFunction) + " ulp from libm, more than the " + std::to_string (conversion.claimedUlp) + " claimed");
    }

    juce::ScopedNoDenormals noDenormals;
    int position = 0;

    for (auto _ : state)
    {
        if (position + n > size)
            position = 0;
        convert (in.data() + position, out.data() + position, n);
        position += n;
        benchmark::ClobberMemory();
    }

    setRates (state, n);
    state.counters["ulp_max"] = (double) worst;
    state.counters["differ"] = differ;
    comparison.report (state);
}

template <const Conversion& conversion, Convert libm, Convert juceVersion, Convert scalar, Convert sse>
bool addConversion (const char* name)
{
    return add (name, { { "juce", decibels<conversion, juceVersion, false> }, { "libm", decibels<conversion, libm, false> }, { "ours_scalar", decibels<conversion, scalar, true> }, { "ours_sse", decibels<conversion, sse, true> } });
}

const auto registered = addConversion<gainToDb, gainToDbLibm, gainToDbJuce, gainToDbOursScalar, gainToDbOursSse> ("gain_to_db")
                        && addConversion<dbToGain, dbToGainLibm, dbToGainJuce, dbToGainOursScalar, dbToGainOursSse> ("db_to_gain");
} // namespace
