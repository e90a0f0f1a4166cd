#pragma once

#include "engine/BaseAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <optional>

namespace testsupport
{
    /** A play head that reports a fixed tempo, or no tempo at all. */
    struct TempoPlayHead : juce::AudioPlayHead
    {
        std::optional<double> bpm;
        bool hasPosition = true;

        juce::Optional<PositionInfo> getPosition() const override
        {
            if (! hasPosition)
                return {};

            PositionInfo info;
            if (bpm)
                info.setBpm (*bpm);
            return info;
        }
    };

    inline void setChoice (juce::AudioParameterChoice* p, const juce::String& entry)
    {
        const auto index = p->choices.indexOf (entry);
        jassert (index >= 0);
        *p = index;
    }

    /** Prepares a processor the way a host does: layout, rate and block size known. */
    inline void prepare (BaseAudioProcessor& p, double sampleRate, int blockSize)
    {
        p.setRateAndBufferSizeDetails (sampleRate, blockSize);
        p.prepareToPlay (sampleRate, blockSize);
    }

    inline void setLayout (BaseAudioProcessor& p, juce::AudioChannelSet main, juce::AudioChannelSet sideChain)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (main);
        layout.inputBuses.add (sideChain);
        layout.outputBuses.add (main);
        const bool ok = p.setBusesLayout (layout);
        jassertquiet (ok);
    }

    inline float peak (const juce::AudioBuffer<float>& b, int start = 0)
    {
        return b.getMagnitude (start, b.getNumSamples() - start);
    }

    /** Amplitude of the component at frequency hz (single-bin DFT). */
    inline double toneAmplitude (const float* x, int n, double hz, double sampleRate)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const auto w = 2.0 * juce::MathConstants<double>::pi * hz * i / sampleRate;
            re += x[i] * std::cos (w);
            im -= x[i] * std::sin (w);
        }
        return 2.0 * std::sqrt (re * re + im * im) / n;
    }

    /** Pink-ish noise (Paul Kellet's economy filter) scaled to a peak of about `peakGain`. */
    struct PinkNoise
    {
        explicit PinkNoise (juce::int64 seed) : rng (seed) {}

        float next()
        {
            const auto white = rng.nextFloat() * 2.0f - 1.0f;
            b0 = 0.99765f * b0 + white * 0.0990460f;
            b1 = 0.96300f * b1 + white * 0.2965164f;
            b2 = 0.57000f * b2 + white * 1.0526913f;
            return (b0 + b1 + b2 + white * 0.1848f) * 0.2f;
        }

        juce::Random rng;
        float b0 = 0, b1 = 0, b2 = 0;
    };
} // namespace testsupport
