#pragma once

/** Derives attack and release times from a band's programme material.

    Follows the squared detector signal with a peak follower and a mean-square
    follower; their quotient (the squared crest factor) maps to per-sample times:
    transient material gives short times, steady material long ones. The times
    are averaged over each run and smoothed from run to run. Audio thread only.
*/
class AutoTimeAnalyser
{
public:
    AutoTimeAnalyser() = default;

    /** Sets the follower coefficient for a 200 ms averaging time; nothing else is reset. */
    void prepare (double newSampleRate);

    /** Set before each run: the oversampling factor while oversampling, else 1. */
    void setRateFactor (float newRateFactor) noexcept { rateFactor = newRateFactor; }

    void analyse (const float* samples, int numSamples) noexcept;

    /** analyse for up to maximumTogether analysers, each on its own signal of
        the same length, the analysers side by side in vector lanes (the
        followers are a recursion from sample to sample, so one analyser alone
        leaves most of the processor idle). Every analyser ends exactly as its
        own analyse would leave it. */
    static void analyseTogether (AutoTimeAnalyser* const* analysers, const float* const* signals, int count, int numSamples) noexcept;

    static constexpr int maximumTogether = 4;

    /** Sets a follower or result that went non-finite back to 0, where a new
        analyser starts (the followers then seed themselves again). A single
        NaN or infinity in the analysed signal would otherwise stay in them for
        good. Returns true when it reset anything. */
    bool clearNonFiniteState() noexcept;

    double getPeak() const noexcept { return peak; }
    double getMeanSquare() const noexcept { return meanSquare; }
    double getCoefficient() const noexcept { return coefficient; }

    /** Smoothed results in seconds. */
    double autoAttack = 0.0;
    double autoRelease = 0.0;

    /** The per-sample arithmetic, shared by the scalar and the vector loops. */
    static constexpr double attackConstant = 0.05;
    static constexpr double releaseConstant = 1.0;

    /** The followers and sums of one run, as the vector loops keep them. */
    struct Run
    {
        double coefficient, oneMinusCoefficient, peak, meanSquare, attackSum, releaseSum;
    };

private:
    static constexpr double smoothing = 0.9;

    Run begin (float first) noexcept;
    void finish (const Run& run, int numSamples) noexcept;
    static void follow (Run& run, const float* x, int n) noexcept;

    double peak = 0.0;
    double meanSquare = 0.0;
    double coefficient = 0.0;
    double oneMinusCoefficient = 0.0;
    double sampleRate = 0.0;
    float rateFactor = 1.0f;
};
