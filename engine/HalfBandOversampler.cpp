/*
 * Upsamples and downsamples audio by 2 per stage, using two chains of first-order all-pass
 * sections. Each channel has a scalar loop, and where SSE2 is present one vector kernel handles a
 * stereo block. Each stage stores its direct coefficients first and its delayed ones after them,
 * with one state per coefficient per channel, and a buffer twice its input's length.
 * processSamplesUp runs the stages first to last, each writing into its own buffer.
 * processSamplesDown walks them back: each stage reads its own buffer and writes half as many
 * samples into the previous stage's buffer, and finally into the caller's block. initProcessing
 * must come before either call.
 */
#include "HalfBandOversampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
using Block = juce::dsp::AudioBlock<float>;
using ConstBlock = juce::dsp::AudioBlock<const float>;

/** One all-pass section, as the framework writes it. */
inline float section (float alpha, float input, float& state) noexcept
{
    // With alpha 0.5, input 1 and state 0 the output is 0.5 and the new state is 1 - 0.25 = 0.75.
    const auto output = alpha * input + state;
    state = input - alpha * output;
    return output;
}

/** One channel of a stage, exactly the framework's loops. */
void upChannel (const float* samples, float* out, size_t n, const float* coeffs, int numStages, int directStages, float* state) noexcept
{
    // Each input sample feeds both paths: the direct sections give output 2i and the delayed
    // sections output 2i + 1, so n inputs fill 2n outputs. The state array holds this channel's
    // numStages values, indexed like coeffs.
    for (size_t i = 0; i < n; ++i)
    {
        auto input = samples[i];
        for (int k = 0; k < directStages; ++k)
            input = section (coeffs[k], input, state[k]);
        out[i << 1] = input;

        input = samples[i];
        for (int k = directStages; k < numStages; ++k)
            input = section (coeffs[k], input, state[k]);
        out[(i << 1) + 1] = input;
    }
}

// Halves 2n samples to n. Even samples run through the direct sections and odd ones through the
// delayed sections. Output i is the mean of sample i's direct output and sample i - 1's delayed
// output, so `delay` carries the last delayed output into the next block.
void downChannel (const float* in, float* samples, size_t n, const float* coeffs, int numStages, int directStages, float* state, float& delay) noexcept
{
    auto d = delay;
    for (size_t i = 0; i < n; ++i)
    {
        auto input = in[i << 1];
        for (int k = 0; k < directStages; ++k)
            input = section (coeffs[k], input, state[k]);
        const auto directOut = input;

        input = in[(i << 1) + 1];
        for (int k = directStages; k < numStages; ++k)
            input = section (coeffs[k], input, state[k]);

        // With a delayed output of 0.4 from the previous sample and a direct output of 0.2, the
        // result is 0.3.
        samples[i] = (d + directOut) * 0.5f;
        d = input;
    }
    delay = d;
}

#if defined(__SSE2__)
/** Both channels of both paths of a stage in the lanes of one vector:
    lanes 0/1 the direct path of channel 0/1, lanes 2/3 the delayed path.
    D direct and E delayed sections (E is D or D - 1); where the delayed path
    has no section of the direct path's depth, its lanes pass their value on
    and keep their state. Each lane does its section's operations in order. */
template <int D, int E>
struct StereoSections
{
    // Per section k: the coefficients, the states, and a lane mask that is all ones where the lane
    // has a section k and zero in lanes 2/3 of a direct-only section.
    __m128 alpha[(size_t) D], state[(size_t) D], active[(size_t) D];

    // Reads direct coefficient k at k and delayed coefficient k at D + k, and each channel's
    // states at the same offsets. Lanes without a delayed section get coefficient and state 0.
    StereoSections (const float* coeffs, const float* state0, const float* state1) noexcept
    {
        for (int k = 0; k < D; ++k)
        {
            const bool delayed = k < E;
            const auto a = coeffs[k];
            const auto b = delayed ? coeffs[D + k] : 0.0f;
            alpha[k] = _mm_setr_ps (a, a, b, b);
            state[k] = _mm_setr_ps (state0[k], state1[k], delayed ? state0[D + k] : 0.0f, delayed ? state1[D + k] : 0.0f);
            active[k] = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, delayed ? -1 : 0, delayed ? -1 : 0));
        }
    }

    // Writes the states back in the per-channel layout. When E = D - 1, lanes 2/3 of the last
    // section are skipped, so nothing is written at offset 2D - 1, past the channel's states.
    void store (float* state0, float* state1) const noexcept
    {
        for (int k = 0; k < D; ++k)
        {
            alignas (16) float s[4];
            _mm_store_ps (s, state[k]);
            state0[k] = s[0];
            state1[k] = s[1];
            if (k < E)
            {
                state0[D + k] = s[2];
                state1[D + k] = s[3];
            }
        }
    }

    __m128 run (__m128 x) noexcept
    {
        for (int k = 0; k < D; ++k)
        {
            const auto output = _mm_add_ps (_mm_mul_ps (alpha[k], x), state[k]);
            const auto next = _mm_sub_ps (x, _mm_mul_ps (alpha[k], output));

            // Sections that every lane has take their results unchanged. Only a direct-only
            // section blends, so its masked lanes keep their value and their state.
            if (k < E)
            {
                state[k] = next;
                x = output;
            }
            else
            {
                state[k] = _mm_or_ps (_mm_and_ps (active[k], next), _mm_andnot_ps (active[k], state[k]));
                x = _mm_or_ps (_mm_and_ps (active[k], output), _mm_andnot_ps (active[k], x));
            }
        }
        return x;
    }
};

template <int D, int E>
void upStereo (const float* in0, const float* in1, float* out0, float* out1, size_t n, const float* coeffs, float* state0, float* state1) noexcept
{
    StereoSections<D, E> s (coeffs, state0, state1);
    size_t i = 0;

    // Two input samples give four output samples per channel: one store each.
    for (; i + 2 <= n; i += 2)
    {
        // Lanes 0/1 take each channel's sample for the direct path, and lanes 2/3 take the same
        // samples for the delayed path.
        const auto y0 = s.run (_mm_setr_ps (in0[i], in1[i], in0[i], in1[i]));
        const auto y1 = s.run (_mm_setr_ps (in0[i + 1], in1[i + 1], in0[i + 1], in1[i + 1]));
        // With y lanes [direct ch0, direct ch1, delayed ch0, delayed ch1], this picks y0[0],
        // y0[2], y1[0], y1[2]: channel 0's outputs 2i to 2i + 3. The next store takes lanes 1 and
        // 3 for channel 1.
        _mm_storeu_ps (out0 + (i << 1), _mm_shuffle_ps (y0, y1, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm_storeu_ps (out1 + (i << 1), _mm_shuffle_ps (y0, y1, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    // An odd last sample is written lane by lane.
    for (; i < n; ++i)
    {
        alignas (16) float y[4];
        _mm_store_ps (y, s.run (_mm_setr_ps (in0[i], in1[i], in0[i], in1[i])));
        out0[i << 1] = y[0];
        out1[i << 1] = y[1];
        out0[(i << 1) + 1] = y[2];
        out1[(i << 1) + 1] = y[3];
    }

    // States go back to memory once per block, after all samples.
    s.store (state0, state1);
}

template <int D, int E>
void downStereo (const float* in0, const float* in1, float* out0, float* out1, size_t n, const float* coeffs, float* state0, float* state1, float* delay) noexcept
{
    StereoSections<D, E> s (coeffs, state0, state1);
    // Lanes 0/1 hold each channel's delayed output from the previous sample, carried between
    // blocks in delay. Lanes 2/3 stay zero and feed only results that are never stored.
    auto d = _mm_setr_ps (delay[0], delay[1], 0.0f, 0.0f);
    const auto half = _mm_set1_ps (0.5f);

    auto step = [&] (size_t i) noexcept
    {
        // Lanes 0/1: (delay + direct output) / 2 of channel 0/1; the delayed
        // outputs in lanes 2/3 are the next sample's delay.
        const auto y = s.run (_mm_setr_ps (in0[i << 1], in1[i << 1], in0[(i << 1) + 1], in1[(i << 1) + 1]));
        const auto r = _mm_mul_ps (_mm_add_ps (d, y), half);
        // Moves y's lanes 2/3 into lanes 0/1 and keeps d's own lanes 2/3, so those stay zero.
        d = _mm_movehl_ps (d, y);
        return r;
    };

    size_t i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const auto r0 = step (i);
        const auto r1 = step (i + 1);
        const auto both = _mm_unpacklo_ps (r0, r1); // channel 0's two, then channel 1's
        // The low half is channel 0's samples i and i + 1; the high half is channel 1's.
        _mm_storel_pi (reinterpret_cast<__m64*> (out0 + i), both);
        _mm_storeh_pi (reinterpret_cast<__m64*> (out1 + i), both);
    }

    for (; i < n; ++i)
    {
        alignas (16) float r[4];
        _mm_store_ps (r, step (i));
        out0[i] = r[0];
        out1[i] = r[1];
    }

    // The carried delay and the states are written back once per block.
    alignas (16) float last[4];
    _mm_store_ps (last, d);
    delay[0] = last[0];
    delay[1] = last[1];
    s.store (state0, state1);
}

using UpKernel = void (*) (const float*, const float*, float*, float*, size_t, const float*, float*, float*) noexcept;
using DownKernel = void (*) (const float*, const float*, float*, float*, size_t, const float*, float*, float*, float*) noexcept;

/** The kernels for the section counts the stages have (direct, delayed). */
template <int D>
UpKernel upKernelFor (int e) noexcept
{
    // Only E equal to D or D - 1 has a kernel. Any other pair gives nullptr, which sends the stage
    // to the scalar loops.
    return e == D ? &upStereo<D, D> : e == D - 1 ? &upStereo<D, D - 1>
                                                 : nullptr;
}

template <int D>
DownKernel downKernelFor (int e) noexcept
{
    return e == D ? &downStereo<D, D> : e == D - 1 ? &downStereo<D, D - 1>
                                                   : nullptr;
}

UpKernel upKernel (int direct, int delayed) noexcept
{
    // Direct counts from 1 to 6 are instantiated; any other count gets nullptr and runs the scalar
    // loops.
    switch (direct)
    {
        case 1:
            return delayed == 1 ? &upStereo<1, 1> : delayed == 0 ? &upStereo<1, 0>
                                                                 : nullptr;
        case 2:
            return upKernelFor<2> (delayed);
        case 3:
            return upKernelFor<3> (delayed);
        case 4:
            return upKernelFor<4> (delayed);
        case 5:
            return upKernelFor<5> (delayed);
        case 6:
            return upKernelFor<6> (delayed);
        default:
            return nullptr;
    }
}

DownKernel downKernel (int direct, int delayed) noexcept
{
    switch (direct)
    {
        case 1:
            return delayed == 1 ? &downStereo<1, 1> : delayed == 0 ? &downStereo<1, 0>
                                                                   : nullptr;
        case 2:
            return downKernelFor<2> (delayed);
        case 3:
            return downKernelFor<3> (delayed);
        case 4:
            return downKernelFor<4> (delayed);
        case 5:
            return downKernelFor<5> (delayed);
        case 6:
            return downKernelFor<6> (delayed);
        default:
            return nullptr;
    }
}
#endif
} // namespace

//==============================================================================
HalfBandOversampler::HalfBandOversampler (size_t channels, size_t numStages)
    : numChannels (channels)
{
    // The framework's stage designs at maximum quality.
    for (size_t n = 0; n < numStages; ++n)
    {
        // Stage 0 gets half the transition width of later stages: up 0.05 then 0.10, down 0.06
        // then 0.12. The attenuation eases by 10 dB per stage: up -90, -80, -70 dB and down -75,
        // -65, -55 dB over three stages.
        const auto twUp = 0.10f * (n == 0 ? 0.5f : 1.0f);
        const auto twDown = 0.12f * (n == 0 ? 0.5f : 1.0f);
        auto up = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (twUp, -90.0f + 10.0f * (float) n);
        auto down = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (twDown, -75.0f + 10.0f * (float) n);

        Stage stage;
        for (auto* structure : { &up, &down })
        {
            auto& coeffs = structure == &up ? stage.up : stage.down;
            // Copies coefficient 0 of every direct-path section, then that of the delayed path's
            // sections from index 1 on. Delayed entry 0 is not copied and gets no state.
            for (int i = 0; i < structure->directPath.size(); ++i)
                coeffs.push_back (structure->directPath.getObjectPointer (i)->coefficients[0]);
            for (int i = 1; i < structure->delayedPath.size(); ++i)
                coeffs.push_back (structure->delayedPath.getObjectPointer (i)->coefficients[0]);
        }

        const auto numUp = (int) stage.up.size();
        const auto numDown = (int) stage.down.size();
        // The split comes from the total, with the larger half direct: 7 coefficients give 4
        // direct and 3 delayed, 6 give 3 and 3. This matches the kernels' E = D or D - 1.
        stage.directUp = numUp - numUp / 2;
        stage.directDown = numDown - numDown / 2;
        stage.numChannels = channels;
        // One state per coefficient per channel, with channel c's states starting at c times the
        // count; zeroed so the first block starts from rest.
        stage.stateUp.assign (channels * (size_t) numUp, 0.0f);
        stage.stateDown.assign (channels * (size_t) numDown, 0.0f);
        stage.delayDown.assign (channels, 0.0f);
        stages.push_back (std::move (stage));
    }

    // The latency is the framework's own figure for the same stages.
    latency = juce::dsp::Oversampling<float> (channels, numStages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false)
                  .getLatencyInSamples();
}

void HalfBandOversampler::initProcessing (size_t maximumSamples)
{
    // Stage k's buffer holds maximumSamples * 2^(k + 1) samples per channel: for 512 and three
    // stages, 1024, 2048 and 4096. Later blocks must not exceed the maximum.
    auto n = maximumSamples;
    for (auto& stage : stages)
    {
        stage.buffer.setSize ((int) numChannels, (int) (n * 2), false, false, true);
        n *= 2;
    }

    isReady = true;
    // reset runs after isReady is set, since it does nothing before; it clears the new buffers and
    // all states.
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    // Before initProcessing this does nothing.
    if (isReady)
        for (auto& stage : stages)
            stage.reset();
}

juce::dsp::AudioBlock<float> HalfBandOversampler::processSamplesUp (const ConstBlock& inputBlock) noexcept
{
    // With no stages the result is an empty block, not the input.
    if (! isReady || stages.empty())
        return {};

    // The input must have no more channels than the stages and no more samples than
    // initProcessing's maximum, since each stage writes twice its input into its own buffer.
    stages.front().processUp (inputBlock);
    auto block = stages.front().processed (inputBlock.getNumSamples() * 2);

    for (size_t i = 1; i < stages.size(); ++i)
    {
        stages[i].processUp (block);
        block = stages[i].processed (block.getNumSamples() * 2);
    }

    // The last stage's buffer; the next processSamplesUp overwrites it.
    return block;
}

void HalfBandOversampler::processSamplesDown (Block& outputBlock) noexcept
{
    if (! isReady || stages.empty())
        return;

    // The length at the last stage's input rate is the output length times 2^(stages - 1); with
    // three stages and 256 output samples, 1024.
    auto currentNumSamples = outputBlock.getNumSamples();
    for (size_t n = 0; n + 1 < stages.size(); ++n)
        currentNumSamples *= 2;

    // Walks from the last stage to the second. Stage n reads its own buffer, which holds the
    // caller's processed signal or the previous step's output, and writes half as many samples
    // into stage n - 1's buffer. Stage n - 1 reads that buffer next.
    for (auto n = stages.size() - 1; n > 0; --n)
    {
        auto block = stages[n - 1].processed (currentNumSamples);
        stages[n].processDown (block);
        currentNumSamples /= 2;
    }

    // Stage 0 writes the base-rate result straight into the caller's block.
    stages.front().processDown (outputBlock);
}

//==============================================================================
void HalfBandOversampler::Stage::reset() noexcept
{
    buffer.clear();
    std::fill (stateUp.begin(), stateUp.end(), 0.0f);
    std::fill (stateDown.begin(), stateDown.end(), 0.0f);
    std::fill (delayDown.begin(), delayDown.end(), 0.0f);
}

juce::dsp::AudioBlock<float> HalfBandOversampler::Stage::processed (size_t numSamples) noexcept
{
    // A view of the first numSamples samples of each channel of the buffer.
    return juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, numSamples);
}

void HalfBandOversampler::Stage::snapToZero (std::vector<float>& state) noexcept
{
    // Every channel the stage has, whatever the block had.
    for (auto& s : state)
        JUCE_SNAP_TO_ZERO (s);
}

void HalfBandOversampler::Stage::processUp (const ConstBlock& input) noexcept
{
    const auto numUp = (int) up.size();
    const auto n = input.getNumSamples();
    const auto channels = input.getNumChannels();

#if defined(__SSE2__)
    // The vector kernel needs exactly two block channels, with channel 1's states at offset numUp.
    // Other channel counts, or splits without a kernel, run the scalar loop per channel.
    if (channels == 2 && numChannels >= 2)
    {
        if (auto kernel = upKernel (directUp, numUp - directUp))
        {
            kernel (input.getChannelPointer (0), input.getChannelPointer (1), buffer.getWritePointer (0), buffer.getWritePointer (1), n, up.data(), stateUp.data(), stateUp.data() + numUp);
            // States are snapped after each block on both code paths, so either path leaves the
            // states in the same condition.
            snapToZero (stateUp);
            return;
        }
    }
#endif

    for (size_t ch = 0; ch < channels; ++ch)
        upChannel (input.getChannelPointer (ch), buffer.getWritePointer ((int) ch), n, up.data(), numUp, directUp, stateUp.data() + ch * (size_t) numUp);

    snapToZero (stateUp);
}

void HalfBandOversampler::Stage::processDown (Block& output) noexcept
{
    const auto numDown = (int) down.size();
    const auto n = output.getNumSamples();
    const auto channels = output.getNumChannels();

#if defined(__SSE2__)
    // The same choice as processUp: channel 1's states start at numDown and its delay is
    // delayDown[1].
    if (channels == 2 && numChannels >= 2)
    {
        if (auto kernel = downKernel (directDown, numDown - directDown))
        {
            kernel (buffer.getReadPointer (0), buffer.getReadPointer (1), output.getChannelPointer (0), output.getChannelPointer (1), n, down.data(), stateDown.data(), stateDown.data() + numDown, delayDown.data());
            snapToZero (stateDown);
            return;
        }
    }
#endif

    // Each channel uses its own slice of states and its own delay entry.
    for (size_t ch = 0; ch < channels; ++ch)
        downChannel (buffer.getReadPointer ((int) ch), output.getChannelPointer (ch), n, down.data(), numDown, directDown, stateDown.data() + ch * (size_t) numDown, delayDown[ch]);

    snapToZero (stateDown);
}
