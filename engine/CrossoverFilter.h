#pragma once

#include "FloatEquality.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>
#include <vector>

/** A fourth-order Linkwitz-Riley section in the TPT structure: low-pass,
    high-pass, or the matching second-order all-pass.

    The arithmetic, operation for operation, is that of
    juce::dsp::LinkwitzRileyFilter<float> (same coefficient formulas, same state
    update order, the same snapping of tiny states to zero after each block), so
    its output is the same to the bit. It differs only in how it is run: the
    per-sample step is inline and a block keeps its state in locals, and the
    state is open to ThreeBandSplitter, which runs the five filters of a band
    split together.
*/
class CrossoverFilter
{
public:
    using Type = juce::dsp::LinkwitzRileyFilterType;

    CrossoverFilter() { update(); }

    void setType (Type newType) noexcept { filterType = newType; }
    Type getType() const noexcept { return filterType; }

    void setCutoffFrequency (float newCutoffFrequencyHz) noexcept
    {
        jassert (juce::isPositiveAndBelow (newCutoffFrequencyHz, static_cast<float> (sampleRate * 0.5)));

        // The processor sets every cutoff every block; the coefficients always
        // belong to the current cutoff and rate, so an unchanged cutoff keeps them.
        if (exactlyEqual (newCutoffFrequencyHz, cutoffFrequency))
            return;

        cutoffFrequency = newCutoffFrequencyHz;
        update();
    }

    float getCutoffFrequency() const noexcept { return cutoffFrequency; }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        jassert (spec.sampleRate > 0);
        jassert (spec.numChannels > 0);

        sampleRate = spec.sampleRate;
        update();

        for (auto* s : { &s1, &s2, &s3, &s4 })
            s->resize (spec.numChannels);

        reset();
    }

    void reset() noexcept
    {
        for (auto* s : { &s1, &s2, &s3, &s4 })
            std::fill (s->begin(), s->end(), 0.0f);
    }

    /** Returns false when the state had gone non-finite during the block (the
        output may then hold non-finite samples); the state starts from rest again. */
    template <typename ProcessContext>
    bool process (const ProcessContext& context) noexcept
    {
        const auto& inputBlock = context.getInputBlock();
        auto& outputBlock = context.getOutputBlock();
        const auto numChannels = outputBlock.getNumChannels();
        const auto numSamples = outputBlock.getNumSamples();

        jassert (inputBlock.getNumChannels() <= s1.size());
        jassert (inputBlock.getNumChannels() == numChannels);
        jassert (inputBlock.getNumSamples() == numSamples);

        if (context.isBypassed)
        {
            outputBlock.copyFrom (inputBlock);
            return true;
        }

        for (size_t channel = 0; channel < numChannels; ++channel)
            processChannel (channel, inputBlock.getChannelPointer (channel), outputBlock.getChannelPointer (channel), numSamples);

        return snapToZero();
    }

    float processSample (int channel, float inputValue) noexcept
    {
        const auto c = (size_t) channel;
        return step (inputValue, s1[c], s2[c], s3[c], s4[c]);
    }

    /** Rounds states that have decayed below 1e-8 to zero, so they do not
        become denormals; done for every channel after each processed block.

        A state that is not finite (an infinity, or a NaN, which the rounding
        alone would zero only on Intel) is set to zero too, so one bad block
        does not stay in the filter; then the result is false. Finite states
        are treated exactly as the framework's filter treats them. */
    bool snapToZero() noexcept
    {
        bool finite = true;

        // Without branches: at small block sizes this runs often enough that
        // mispredicted jumps on the states' values cost more than the block.
        for (auto* s : { &s1, &s2, &s3, &s4 })
            for (auto& element : *s)
                element = snapped (element, finite);

        return finite;
    }

    /** One state value as snapToZero leaves it; finite becomes false when
        the value was not finite. */
    static float snapped (float element, bool& finite) noexcept
    {
        const auto magnitude = std::abs (element);
        const bool usable = magnitude <= std::numeric_limits<float>::max();
        finite &= usable;
#if JUCE_INTEL
        // The framework's snap: |x| not above 1e-8 becomes zero.
        return (usable && magnitude > 1.0e-8f) ? element : 0.0f;
#else
        return usable ? element : 0.0f;
#endif
    }

    /** Coefficients and per-channel state, for block kernels that run several
        filters at once. */
    float getG() const noexcept { return g; }
    float getH() const noexcept { return h; }
    float getR2() const noexcept { return R2; }
    size_t getNumChannels() const noexcept { return s1.size(); }

    std::vector<float> s1, s2, s3, s4;

private:
    void update() noexcept
    {
        g = (float) std::tan (juce::MathConstants<double>::pi * cutoffFrequency / sampleRate);
        R2 = (float) std::sqrt (2.0);
        h = (float) (1.0 / (1.0 + R2 * g + g * g));
    }

    template <Type type>
    float step (float x, float& z1, float& z2, float& z3, float& z4) const noexcept
    {
        const auto yH = (x - (R2 + g) * z1 - z2) * h;

        const auto yB = g * yH + z1;
        z1 = g * yH + yB;

        const auto yL = g * yB + z2;
        z2 = g * yB + yL;

        if constexpr (type == Type::allpass)
            return yL - R2 * yB + yH;

        const auto yH2 = ((type == Type::lowpass ? yL : yH) - (R2 + g) * z3 - z4) * h;

        const auto yB2 = g * yH2 + z3;
        z3 = g * yH2 + yB2;

        const auto yL2 = g * yB2 + z4;
        z4 = g * yB2 + yL2;

        return type == Type::lowpass ? yL2 : yH2;
    }

    float step (float x, float& z1, float& z2, float& z3, float& z4) const noexcept
    {
        switch (filterType)
        {
            case Type::lowpass:
                return step<Type::lowpass> (x, z1, z2, z3, z4);
            case Type::highpass:
                return step<Type::highpass> (x, z1, z2, z3, z4);
            case Type::allpass:
                return step<Type::allpass> (x, z1, z2, z3, z4);
        }

        return 0.0f;
    }

    template <Type type>
    void processChannel (size_t channel, const float* in, float* out, size_t numSamples) noexcept
    {
        // The state lives in locals for the whole block, where the compiler can
        // keep it in registers.
        auto z1 = s1[channel], z2 = s2[channel], z3 = s3[channel], z4 = s4[channel];

        for (size_t i = 0; i < numSamples; ++i)
            out[i] = step<type> (in[i], z1, z2, z3, z4);

        s1[channel] = z1;
        s2[channel] = z2;
        s3[channel] = z3;
        s4[channel] = z4;
    }

    void processChannel (size_t channel, const float* in, float* out, size_t numSamples) noexcept
    {
        switch (filterType)
        {
            case Type::lowpass:
                processChannel<Type::lowpass> (channel, in, out, numSamples);
                break;
            case Type::highpass:
                processChannel<Type::highpass> (channel, in, out, numSamples);
                break;
            case Type::allpass:
                processChannel<Type::allpass> (channel, in, out, numSamples);
                break;
        }
    }

    float g = 0.0f, R2 = 0.0f, h = 0.0f;
    double sampleRate = 44100.0;
    float cutoffFrequency = 2000.0f;
    Type filterType = Type::lowpass;
};
