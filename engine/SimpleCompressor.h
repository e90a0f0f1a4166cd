#pragma once

#include "GainComputer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

/** The compressor of one frequency band.

    Placeholder shell: it holds the band's parameter pointers and flags that the
    processor and the editor use; detection, gain computation, saturation,
    oversampling and the dry/wet mix arrive with the signal path.
*/
class SimpleCompressor : public juce::dsp::ProcessorBase
{
public:
    SimpleCompressor();
    ~SimpleCompressor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    void updateCompressorSettings (juce::AudioPlayHead* playHead);
    void initOversampler (int maximumSamplesBeforeOversampling);
    float computeAutoMakeup() const;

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

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::AudioBuffer<float> sideChainBuffer;
    juce::AudioBuffer<float> oversampledGainBuffer;

    GainComputer gainComputer;

    // Written by the audio thread once per block, read by the editor's timer.
    std::atomic<bool> isBypassed { false };
    std::atomic<bool> isOversampling { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleCompressor)
};
