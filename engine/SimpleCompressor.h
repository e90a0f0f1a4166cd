#pragma once

#include "AutoTimeAnalyser.h"
#include "ChoiceNumbers.h"
#include "DryWetMix.h"
#include "GainComputer.h"
#include "HalfBandOversampler.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <functional>
#include <memory>

/** The compressor of one frequency band.

    Works in place on the band's block: measures the band's own peak level (or
    the band's side-chain signal), turns it into smoothed gains, applies them,
    optionally saturates the result, optionally does all that at 2x, 4x or 8x
    the sample rate, and mixes the result with the dry block by the band's Mix,
    the dry block delayed by the oversampler's latency.
*/
class SimpleCompressor : public juce::dsp::ProcessorBase
{
public:
    /** The framework's half-band IIR oversampling, computed faster (see
        HalfBandOversampler); the same output, the same interface. */
    using Oversampler = HalfBandOversampler;

    SimpleCompressor();
    ~SimpleCompressor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    /** process for several compressors at once, each on its own block. The
        analysers' and the gain computers' per-sample recursions are the bulk
        of the work and run from sample to sample; here those of all the
        compressors run side by side in vector lanes. Every compressor ends
        exactly as its own process would leave it. */
    static void processTogether (SimpleCompressor* const* compressors,
                                 const juce::dsp::AudioBlock<float>* blocks,
                                 int count);

    static constexpr int maximumTogether = 4;

    /** Reads the band's parameters once per block, before process. */
    void updateCompressorSettings (juce::AudioPlayHead* playHead);

    void initOversampler (int maximumSamplesBeforeOversampling);

    /** Make-up estimate in dB from the current settings alone; safe to call from
        the message thread while the audio thread processes. */
    float computeAutoMakeup() const;

    /** One step of the saturation stage: advances driveSmoother by one sample. */
    float saturate (float x) noexcept;

    /** A new 2-channel half-band IIR oversampler with the given number of stages
        (maximum quality, fractional latency). */
    static std::unique_ptr<Oversampler> makeOversampler (int numStages);

    /** For a band that came out of this block with a non-finite sample, before
        the next block: every state that is not finite starts again from rest,
        and so do the oversampler and the dry path, whose states cannot be
        looked at cheaply. */
    void recoverFromNonFiniteOutput() noexcept;

    /** Set by the processor every block: whether a side-chain signal arrived. A
        band whose Sidechain is on but that gets no side-chain input detects from
        its own signal, as with Sidechain off, instead of from stale audio. */
    void setSideChainAvailable (bool available) noexcept { sideChainAvailable = available; }

    // Non-owning; assigned by the processor right after construction.
    juce::AudioParameterFloat* thresholdParam = nullptr;
    juce::AudioParameterChoice* ratioParam = nullptr;
    juce::AudioParameterChoice* attackParam = nullptr;
    juce::AudioParameterChoice* releaseParam = nullptr;
    juce::AudioParameterFloat* mixParam = nullptr;
    juce::AudioParameterFloat* output2Param = nullptr;
    juce::AudioParameterFloat* driveParam = nullptr;
    juce::AudioParameterBool* bypassParam = nullptr;
    juce::AudioParameterBool* soloParam = nullptr;
    juce::AudioParameterBool* autoMakeupParam = nullptr;
    juce::AudioParameterBool* shouldOverdriveParam = nullptr;
    juce::AudioParameterBool* syncReleaseParam = nullptr;
    juce::AudioParameterBool* sidechainParam = nullptr;
    juce::AudioParameterChoice* syncChoicesParam = nullptr;

    std::unique_ptr<Oversampler> oversampler;
    /** juce::dsp::DryWetMixer<float>'s computation, with a faster dry delay. */
    std::unique_ptr<DryWetMix> dryWetMixer;

    /** Channel 0: detector level of the last block; channel 1: base-rate gains. */
    juce::AudioBuffer<float> detectorBuffer;
    juce::AudioBuffer<float> sideChainBuffer;
    /** Channel 1: gains at the oversampled rate. */
    juce::AudioBuffer<float> oversampledGainBuffer;

    GainComputer gainComputer;
    AutoTimeAnalyser autoTimeAnalyser;
    juce::SmoothedValue<float> driveSmoother;

    // Written by the audio thread once per block, read by the editor's timer.
    std::atomic<bool> isBypassed { false };
    std::atomic<bool> isOversampling { false };

    bool useExternalSideChain = false;

private:
    /** What one compressor's block still needs after its detection. */
    struct Run
    {
        juce::dsp::AudioBlock<float> wet;
        const float* detector = nullptr;
        float* gains = nullptr;
        int numGains = 0;
        bool computesGains = false;
        bool downSamples = false;
        bool oversamplerRan = false;
    };

    void beginRun (const juce::dsp::AudioBlock<float>& block);
    Run detect (const juce::dsp::AudioBlock<float>& block);
    void finishRun (const juce::dsp::AudioBlock<float>& block, const Run& run);

    void updateSyncedRelease (juce::AudioPlayHead* playHead);
    float autoTimeMilliseconds (double seconds) const;
    void applyGainsAndSaturation (const juce::dsp::AudioBlock<float>& block, const float* gains);
    void saturateChannel (float* samples, int numSamples) noexcept;
    void clearNonFiniteState (const juce::dsp::AudioBlock<float>& wet, bool oversamplerRan) noexcept;

    ChoiceNumbers ratioNumbers, attackNumbers, releaseNumbers, syncChoiceNumbers;

    bool sideChainAvailable = false;
    double sampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleCompressor)
};
