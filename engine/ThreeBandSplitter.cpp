#include "ThreeBandSplitter.h"
#include "AutoTimeFollowers.h"
#include "FloatEquality.h"

#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__GNUC__)
#define WENDREL_ALWAYS_INLINE __attribute__ ((always_inline))
#else
#define WENDREL_ALWAYS_INLINE
#endif

namespace
{
using Type = CrossoverFilter::Type;

[[maybe_unused]] bool sharesSection (const CrossoverFilter& a, const CrossoverFilter& b) noexcept
{
    return exactlyEqual (a.getG(), b.getG()) && exactlyEqual (a.getH(), b.getH()) && exactlyEqual (a.getR2(), b.getR2())
           && exactlyEqual (a.s1[0], b.s1[0]) && exactlyEqual (a.s1[1], b.s1[1])
           && exactlyEqual (a.s2[0], b.s2[0]) && exactlyEqual (a.s2[1], b.s2[1]);
}

#if defined(__SSE2__)
/** Four lanes of the two-pole TPT section every crossover filter is built
        from. The operations and their order are the filter's own. */
struct Lanes
{
    __m128 g, c, h, z1, z2; // c = R2 + g, rounded to float as the filter does

    void tick (__m128 x, __m128& yH, __m128& yB, __m128& yL) noexcept
    {
        yH = _mm_mul_ps (_mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (c, z1)), z2), h);
        const auto gyH = _mm_mul_ps (g, yH);
        yB = _mm_add_ps (gyH, z1);
        z1 = _mm_add_ps (gyH, yB);
        const auto gyB = _mm_mul_ps (g, yB);
        yL = _mm_add_ps (gyB, z2);
        z2 = _mm_add_ps (gyB, yL);
    }
};

__m128 pair (float a, float b) noexcept { return _mm_setr_ps (a, a, b, b); }

Lanes makeLanes (const CrossoverFilter& a, const CrossoverFilter& b, std::vector<float> CrossoverFilter::*za, std::vector<float> CrossoverFilter::*zb, std::vector<float> CrossoverFilter::*wa, std::vector<float> CrossoverFilter::*wb) noexcept
{
    // Lanes 0/1: filter a, channels 0/1; lanes 2/3: filter b, channels 0/1.
    return { pair (a.getG(), b.getG()),
             pair (a.getR2() + a.getG(), b.getR2() + b.getG()),
             pair (a.getH(), b.getH()),
             _mm_setr_ps ((a.*za)[0], (a.*za)[1], (b.*zb)[0], (b.*zb)[1]),
             _mm_setr_ps ((a.*wa)[0], (a.*wa)[1], (b.*wb)[0], (b.*wb)[1]) };
}

void storeLanes (const Lanes& l, CrossoverFilter& a, CrossoverFilter& b, std::vector<float> CrossoverFilter::*za, std::vector<float> CrossoverFilter::*zb, std::vector<float> CrossoverFilter::*wa, std::vector<float> CrossoverFilter::*wb) noexcept
{
    alignas (16) float z1[4], z2[4];
    _mm_store_ps (z1, l.z1);
    _mm_store_ps (z2, l.z2);
    (a.*za)[0] = z1[0];
    (a.*za)[1] = z1[1];
    (b.*zb)[0] = z1[2];
    (b.*zb)[1] = z1[3];
    (a.*wa)[0] = z2[0];
    (a.*wa)[1] = z2[1];
    (b.*wb)[0] = z2[2];
    (b.*wb)[1] = z2[3];
}

/** CrossoverFilter::snapToZero on four lanes of state, as its scalar
    snapped computes it for one; usable loses the lanes that were not finite. */
__m128 snapLanes (__m128 z, __m128& usable) noexcept
{
    static_assert (JUCE_INTEL, "the vector snap is the one for Intel");
    const auto magnitude = _mm_and_ps (z, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
    const auto finite = _mm_cmple_ps (magnitude, _mm_set1_ps (std::numeric_limits<float>::max()));
    usable = _mm_and_ps (usable, finite);
    return _mm_and_ps (z, _mm_and_ps (finite, _mm_cmpgt_ps (magnitude, _mm_set1_ps (1.0e-8f))));
}

/** One stereo split in flight: its buffers, its filters and their lanes. */
struct SplitJob
{
    const float* in[2];
    float *low[2], *mid[2], *high[2];
    ThreeBandSplitter::Filters* f;
    Lanes l1, l2, l3, l4;
    __m128 r2, in2, in3, in4;
    /** Whether every filter's state was finite at the end (before its snap). */
    bool finite = true;
};

/** The whole split of a stereo block in one pass. Four levels of sections,
        each level one vector of lanes (channel 0 and 1 of two sections):
          1: the section LP1 and HP1 share, at f1, on the input
          2: LP1's and HP1's second sections
          3: AP2, and the section LP2 and HP2 share, at f2
          4: LP2's and HP2's second sections
        Level k works on sample t - k + 1 in step t, so the four levels of one
        step are independent of each other and overlap in the pipeline.

        Each level's recursion is a long chain of dependent operations that
        leaves most of the core idle; a second, independent split (the side
        chain's) or other per-sample recursions can run in the same loop and
        fill that time.

        loadJob puts a job's filters into its lanes, splitStep runs step t,
        masked in the first and last three steps, where some levels are
        outside the block, and storeJob puts the lanes back. */
void loadJob (SplitJob& j) noexcept
{
    using F = CrossoverFilter;
    auto& f = *j.f;
    j.l1 = makeLanes (f.LP1, f.LP1, &F::s1, &F::s1, &F::s2, &F::s2);
    j.l2 = makeLanes (f.LP1, f.HP1, &F::s3, &F::s3, &F::s4, &F::s4);
    j.l3 = makeLanes (f.AP2, f.LP2, &F::s1, &F::s1, &F::s2, &F::s2);
    j.l4 = makeLanes (f.LP2, f.HP2, &F::s3, &F::s3, &F::s4, &F::s4);
    j.r2 = _mm_set1_ps (f.AP2.getR2());
    j.in2 = j.in3 = j.in4 = _mm_setzero_ps();
}

template <bool masked>
WENDREL_ALWAYS_INLINE inline void splitStep (SplitJob& j, int t, int n) noexcept
{
    // In the first and last three steps some levels work on samples outside
    // the block; those levels do not run at all (their state stays as it
    // is), and what they would have passed on is only ever taken by levels
    // that are outside the block as well.
    auto inside = [n] (int i)
    { return ! masked || (i >= 0 && i < n); };

    const auto x = inside (t) ? _mm_setr_ps (j.in[0][t], j.in[1][t], j.in[0][t], j.in[1][t]) : _mm_setzero_ps();

    __m128 yH1 {}, yB1 {}, yL1 {}, yH2 {}, yB2 {}, yL2 {}, yH3 {}, yB3 {}, yL3 {}, yH4 {}, yB4 {}, yL4 {};
    if (inside (t - 3))
        j.l4.tick (j.in4, yH4, yB4, yL4);
    if (inside (t - 2))
        j.l3.tick (j.in3, yH3, yB3, yL3);
    if (inside (t - 1))
        j.l2.tick (j.in2, yH2, yB2, yL2);
    if (inside (t))
        j.l1.tick (x, yH1, yB1, yL1);

    // The all-pass output of AP2: yL - R2 * yB + yH.
    const auto ap = _mm_add_ps (_mm_sub_ps (yL3, _mm_mul_ps (j.r2, yB3)), yH3);

    if (! masked || (t - 3 >= 0 && t - 3 < n))
    {
        alignas (16) float lo[4], hi[4];
        _mm_store_ps (lo, yL4);
        _mm_store_ps (hi, yH4);
        j.mid[0][t - 3] = lo[0];
        j.mid[1][t - 3] = lo[1];
        j.high[0][t - 3] = hi[2];
        j.high[1][t - 3] = hi[3];
    }

    if (! masked || (t - 2 >= 0 && t - 2 < n))
    {
        alignas (16) float a[4];
        _mm_store_ps (a, ap);
        j.low[0][t - 2] = a[0];
        j.low[1][t - 2] = a[1];
    }

    // Next step's inputs: LP2/HP2's second sections take the shared
    // section's low and high outputs; AP2 takes LP1's low output and
    // the shared f2 section HP1's high output; LP1/HP1's second sections
    // take the shared f1 section's low and high outputs.
    j.in4 = _mm_shuffle_ps (yL3, yH3, _MM_SHUFFLE (3, 2, 3, 2));
    j.in3 = _mm_shuffle_ps (yL2, yH2, _MM_SHUFFLE (3, 2, 1, 0));
    j.in2 = _mm_movelh_ps (yL1, yH1);
}

void storeJob (SplitJob& j) noexcept
{
    using F = CrossoverFilter;
    auto& f = *j.f;

    // Every filter snaps its tiny states to zero after its block; the states
    // are snapped here in their lanes, before they are stored. Only AP2's
    // second section, which the all-pass never runs, is snapped on its own.
    auto usable = _mm_castsi128_ps (_mm_set1_epi32 (-1));
    for (auto* l : { &j.l1, &j.l2, &j.l3, &j.l4 })
    {
        l->z1 = snapLanes (l->z1, usable);
        l->z2 = snapLanes (l->z2, usable);
    }

    bool finite = _mm_movemask_ps (usable) == 0xf;
    for (auto* s : { &f.AP2.s3, &f.AP2.s4 })
        for (auto& element : *s)
            element = CrossoverFilter::snapped (element, finite);
    j.finite = finite;

    storeLanes (j.l1, f.LP1, f.LP1, &F::s1, &F::s1, &F::s2, &F::s2);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        f.HP1.s1[ch] = f.LP1.s1[ch];
        f.HP1.s2[ch] = f.LP1.s2[ch];
    }
    storeLanes (j.l2, f.LP1, f.HP1, &F::s3, &F::s3, &F::s4, &F::s4);
    storeLanes (j.l3, f.AP2, f.LP2, &F::s1, &F::s1, &F::s2, &F::s2);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        f.HP2.s1[ch] = f.LP2.s1[ch];
        f.HP2.s2[ch] = f.LP2.s2[ch];
    }
    storeLanes (j.l4, f.LP2, f.HP2, &F::s3, &F::s3, &F::s4, &F::s4);
}

template <int numJobs>
void splitStereo (SplitJob* jobs, int n) noexcept
{
    // The jobs' lanes live in locals through the loop, where the compiler can
    // keep them in registers.
    SplitJob local[(size_t) numJobs];
    for (int k = 0; k < numJobs; ++k)
    {
        loadJob (jobs[k]);
        local[k] = jobs[k];
    }

    int t = 0;
    for (; t < 3; ++t)
        for (int k = 0; k < numJobs; ++k)
            splitStep<true> (local[k], t, n);
    for (; t < n; ++t)
        for (int k = 0; k < numJobs; ++k)
            splitStep<false> (local[k], t, n);
    for (; t < n + 3; ++t)
        for (int k = 0; k < numJobs; ++k)
            splitStep<true> (local[k], t, n);

    for (int k = 0; k < numJobs; ++k)
    {
        storeJob (local[k]);
        jobs[k].finite = local[k].finite;
    }
}

#if WENDREL_AVX2_KERNELS
/** splitStereo of one job with the automatic-time followers of the bands in
    the same loop, a sample of theirs in each step within the block. */
WENDREL_TARGET_AVX2 void splitStereoFollowing (SplitJob& job, int n, AutoTimeFollowers& followers) noexcept
{
    loadJob (job);
    auto local = job;
    auto lanes = followers.load();

    int t = 0;
    for (; t < 3; ++t)
    {
        splitStep<true> (local, t, n);
        if (t < n)
            lanes.step (followers.samplesAt (t));
    }
    for (; t < n; ++t)
    {
        splitStep<false> (local, t, n);
        lanes.step (followers.samplesAt (t));
    }
    for (; t < n + 3; ++t)
        splitStep<true> (local, t, n);

    storeJob (local);
    job.finite = local.finite;
    followers.finish (lanes);
}
#endif

/** Sizes the bands within the storage prepareToPlay allocated, as makeCopyOf
        would, and points a job at them. */
void prepareJob (SplitJob& j, const juce::AudioBuffer<float>& source, ThreeBandSplitter::Filters& f, std::array<juce::AudioBuffer<float>, 3>& bands) noexcept
{
    const auto n = source.getNumSamples();
    for (auto& b : bands)
        b.setSize (2, n, false, false, true);

    for (int ch = 0; ch < 2; ++ch)
    {
        j.in[ch] = source.getReadPointer (ch);
        j.low[ch] = bands[0].getWritePointer (ch);
        j.mid[ch] = bands[1].getWritePointer (ch);
        j.high[ch] = bands[2].getWritePointer (ch);
    }
    j.f = &f;
}

bool snapJob (ThreeBandSplitter::Filters& f) noexcept
{
    // Each filter rounds its tiny states to zero after its block.
    bool finite = true;
    for (auto* filter : { &f.LP1, &f.AP2, &f.HP1, &f.LP2, &f.HP2 })
        finite = filter->snapToZero() && finite;
    return finite;
}
#endif
} // namespace

bool ThreeBandSplitter::canSplitInOnePass (const juce::AudioBuffer<float>& source, const Filters& f) noexcept
{
#if defined(__SSE2__)
    if (source.getNumChannels() != 2)
        return false;

    for (auto* filter : { &f.LP1, &f.AP2, &f.HP1, &f.LP2, &f.HP2 })
        if (filter->getNumChannels() < 2)
            return false;

    return f.LP1.getType() == Type::lowpass && f.HP1.getType() == Type::highpass
           && f.AP2.getType() == Type::allpass
           && f.LP2.getType() == Type::lowpass && f.HP2.getType() == Type::highpass
           && sharesSection (f.LP1, f.HP1) && sharesSection (f.LP2, f.HP2);
#else
    juce::ignoreUnused (source, f);
    return false;
#endif
}

bool ThreeBandSplitter::split (const juce::AudioBuffer<float>& source,
                               Filters f,
                               std::array<juce::AudioBuffer<float>, 3>& bands,
                               AutoTimeFollowers* followers)
{
#if defined(__SSE2__)
    if (canSplitInOnePass (source, f))
    {
        SplitJob job;
        prepareJob (job, source, f, bands);

        if (source.getNumSamples() == 0)
            return snapJob (f);

#if WENDREL_AVX2_KERNELS
        if (followers != nullptr && followers->getNumSamples() == source.getNumSamples())
        {
            splitStereoFollowing (job, source.getNumSamples(), *followers);
            return job.finite;
        }
#endif

        splitStereo<1> (&job, source.getNumSamples());
        return job.finite;
    }
#endif

    juce::ignoreUnused (followers);

    return splitSequentially (source, f, bands);
}

void ThreeBandSplitter::splitTwo (const juce::AudioBuffer<float>& sourceA,
                                  Filters filtersA,
                                  std::array<juce::AudioBuffer<float>, 3>& bandsA,
                                  bool& finiteA,
                                  const juce::AudioBuffer<float>& sourceB,
                                  Filters filtersB,
                                  std::array<juce::AudioBuffer<float>, 3>& bandsB,
                                  bool& finiteB)
{
#if defined(__SSE2__)
    if (sourceA.getNumSamples() == sourceB.getNumSamples()
        && canSplitInOnePass (sourceA, filtersA) && canSplitInOnePass (sourceB, filtersB))
    {
        SplitJob jobs[2];
        prepareJob (jobs[0], sourceA, filtersA, bandsA);
        prepareJob (jobs[1], sourceB, filtersB, bandsB);

        if (sourceA.getNumSamples() == 0)
        {
            finiteA = snapJob (filtersA);
            finiteB = snapJob (filtersB);
            return;
        }

        splitStereo<2> (jobs, sourceA.getNumSamples());
        finiteA = jobs[0].finite;
        finiteB = jobs[1].finite;
        return;
    }
#endif

    finiteA = split (sourceA, filtersA, bandsA);
    finiteB = split (sourceB, filtersB, bandsB);
}

bool ThreeBandSplitter::splitSequentially (const juce::AudioBuffer<float>& source,
                                           Filters f,
                                           std::array<juce::AudioBuffer<float>, 3>& bands)
{
    // Copies keep the block's own channel count and length inside storage sized
    // by prepareToPlay, so a short or mono block does not allocate.
    bands[0].makeCopyOf (source, true);
    bands[1].makeCopyOf (source, true);

    juce::dsp::AudioBlock<float> low (bands[0]);
    juce::dsp::AudioBlock<float> mid (bands[1]);
    bool finite = f.LP1.process (juce::dsp::ProcessContextReplacing<float> (low));
    finite = f.AP2.process (juce::dsp::ProcessContextReplacing<float> (low)) && finite;
    finite = f.HP1.process (juce::dsp::ProcessContextReplacing<float> (mid)) && finite;

    bands[2].makeCopyOf (bands[1], true);
    juce::dsp::AudioBlock<float> high (bands[2]);
    finite = f.LP2.process (juce::dsp::ProcessContextReplacing<float> (mid)) && finite;
    finite = f.HP2.process (juce::dsp::ProcessContextReplacing<float> (high)) && finite;
    return finite;
}
