#pragma once

#include "AutoTimeAnalyser.h"

/** The followers of up to four automatic-time analysers, for another
    per-sample loop to advance a sample at a time alongside its own work.

    The followers are a chain of dependent operations that leaves most of the
    processor idle from one sample to the next, and so is the band split's
    filter recursion; run in the same loop, the two take little longer than
    the longer of them alone.

    The runs are exactly those AutoTimeAnalyser::analyseTogether makes, in the
    same AVX lanes. Once followed they wait in their analysers, and the next
    analyseTogether over the same signals only finishes them, with the rate
    factor the analysers have by then. A run that is begun but never followed
    is simply dropped: analyseTogether then does the whole analysis itself.
*/
class AutoTimeFollowers
{
public:
    /** Begins the runs over signals of numSamples samples each. False, and
        nothing begun, where analyseTogether would not run them in these
        lanes: fewer than two analysers, no samples, or no AVX2. */
    bool begin (AutoTimeAnalyser* const* analysers, const float* const* signals, int count, int numSamples) noexcept;

    int getNumSamples() const noexcept { return numSamples; }

#if WENDREL_AVX2_KERNELS
    WENDREL_TARGET_AVX2 AutoTimeAnalyser::Lanes load() const noexcept
    {
        return { _mm256_load_pd (lanes[0]), _mm256_load_pd (lanes[1]), _mm256_load_pd (lanes[2]), _mm256_load_pd (lanes[3]), _mm256_load_pd (lanes[4]), _mm256_load_pd (lanes[5]) };
    }

    /** Sample i of every signal, one per lane; an unused lane repeats the first. */
    WENDREL_TARGET_AVX2 __m128 samplesAt (int i) const noexcept
    {
        return _mm_setr_ps (sources[0][i], sources[1][i], sources[2][i], sources[3][i]);
    }

    /** Leaves the followed runs in their analysers for analyseTogether. */
    WENDREL_TARGET_AVX2 void finish (const AutoTimeAnalyser::Lanes& followed) noexcept;
#endif

private:
    // Left unset until begin fills them: the object is made on the audio
    // thread every block, and clearing them costs a block of 32 samples
    // more than it is worth.
    alignas (32) double lanes[6][4];
    AutoTimeAnalyser* analysers[4];
    const float* sources[4];
    int count = 0, numSamples = 0;
};
