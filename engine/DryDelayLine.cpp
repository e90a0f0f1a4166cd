#include "DryDelayLine.h"
#include "FloatEquality.h"
#include "SampleGuard.h"

#include <cstring>

DryDelayLine::DryDelayLine (int maximumDelayInSamples)
    : totalSize (juce::jmax (4, maximumDelayInSamples + 1))
{
    setDelay (0.0f);
}

void DryDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.numChannels > 0);
    maximumBlockSize = juce::jmax (1, (int) spec.maximumBlockSize);
    lines.assign (spec.numChannels, std::vector<float> ((size_t) (totalSize + maximumBlockSize)));
    v.assign (spec.numChannels, 0.0f);
    reset();
}

void DryDelayLine::reset()
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    std::fill (v.begin(), v.end(), 0.0f);
}

bool DryDelayLine::clearNonFiniteState() noexcept
{
    // Only the interpolator's last output feeds back; the history is read by
    // taps, so a bad sample in it is gone totalSize samples later by itself,
    // and shows in that output before then. When the output went bad, the
    // history is cleaned as well (its first totalSize samples are the history
    // between blocks; the rest is room for the next block).
    bool cleared = false;

    for (size_t ch = 0; ch < v.size(); ++ch)
    {
        if (SampleGuard::resetIfNotFinite (v[ch]))
        {
            auto& line = lines[ch];
            SampleGuard::zeroNonFinite (line.data(), juce::jmin (totalSize, (int) line.size()));
            cleared = true;
        }
    }

    return cleared;
}

void DryDelayLine::setDelay (float newDelayInSamples)
{
    // Set every block, nearly always to the delay it already has.
    if (exactlyEqual (newDelayInSamples, requestedDelay))
        return;

    requestedDelay = newDelayInSamples;
    const auto upperLimit = (float) (totalSize - 1);
    jassert (juce::isPositiveAndNotGreaterThan (newDelayInSamples, upperLimit));

    delay = juce::jlimit (0.0f, upperLimit, newDelayInSamples);
    delayInt = static_cast<int> (std::floor (delay));
    delayFrac = delay - (float) delayInt;

    if (delayFrac < (float) 0.618 && delayInt >= 1)
    {
        delayFrac++;
        delayInt--;
    }

    alpha = (1 - delayFrac) / (1 + delayFrac);
}

void DryDelayLine::process (int channel, const float* input, float* output, int numSamples) noexcept
{
    if (numSamples <= maximumBlockSize)
    {
        processChunk (channel, input, output, numSamples);
        return;
    }

    for (int done = 0; done < numSamples;)
    {
        const auto n = juce::jmin (maximumBlockSize, numSamples - done);
        processChunk (channel, input + done, output + done, n);
        done += n;
    }
}

void DryDelayLine::processChunk (int channel, const float* input, float* output, int n) noexcept
{
    auto* line = lines[(size_t) channel].data();
    auto* history = line;
    const auto T = totalSize;

    if (n <= 0)
        return;

    if (exactlyEqual (delayFrac, 0.0f) && delayInt == 0)
    {
        // No delay: the output is the input, and the last inputs are kept for
        // a later change of delay.
        if (n >= T)
        {
            std::memcpy (history, input + n - T, sizeof (float) * (size_t) T);
        }
        else
        {
            std::memmove (history, history + n, sizeof (float) * (size_t) (T - n));
            std::memcpy (history + T - n, input, sizeof (float) * (size_t) n);
        }

        v[(size_t) channel] = input[n - 1];

        if (output != input)
            std::memmove (output, input, sizeof (float) * (size_t) n);
        return;
    }

    // x[j] is line[T + j]; the sample `age` samples back is line[T + j - age].
    // The interpolator's second tap reaches one sample further back; at the
    // full length of the history that is the newest sample again.
    std::memcpy (line + T, input, sizeof (float) * (size_t) n);
    const auto* tap1 = line + T - delayInt;
    const auto* tap2 = line + T - ((delayInt + 1) % T);

    if (exactlyEqual (delayFrac, 0.0f))
    {
        std::memcpy (output, tap1, sizeof (float) * (size_t) n);
        v[(size_t) channel] = output[n - 1];
    }
    else
    {
        auto last = v[(size_t) channel];
        const auto a = alpha;
        for (int j = 0; j < n; ++j)
        {
            last = tap2[j] + a * (tap1[j] - last);
            output[j] = last;
        }
        v[(size_t) channel] = last;
    }

    std::memmove (line, line + n, sizeof (float) * (size_t) T);
}
