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

/** Gives every band an oversampler of 2^stages and turns oversampling
        on, as the processor's own switch does between blocks, without waiting
        for the message thread. */
inline void installOversamplers (BaseAudioProcessor& p, int stages, int blockSize)
{
    for (auto& c : p.compressors)
    {
        c.oversampler = SimpleCompressor::makeOversampler (stages);
        c.oversampledGainBuffer.setSize (2, (1 << stages) * blockSize);
        c.initOversampler (blockSize);
    }

    *p.oversamplingMasterParam = true;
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
} // namespace testsupport
