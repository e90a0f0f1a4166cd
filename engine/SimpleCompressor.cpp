#include "SimpleCompressor.h"

SimpleCompressor::SimpleCompressor()
    : oversampler (std::make_unique<juce::dsp::Oversampling<float>> (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false))
{
}

SimpleCompressor::~SimpleCompressor() = default;

void SimpleCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto maxBlock = (int) spec.maximumBlockSize;
    oversampledGainBuffer.setSize (2, (int) oversampler->getOversamplingFactor() * maxBlock);
    sideChainBuffer.setSize (2, maxBlock);
    sideChainBuffer.clear();
    oversampledGainBuffer.clear();
    initOversampler (maxBlock);
}

void SimpleCompressor::process (const juce::dsp::ProcessContextReplacing<float>&) {}

void SimpleCompressor::updateCompressorSettings (juce::AudioPlayHead*) {}

void SimpleCompressor::initOversampler (int maximumSamplesBeforeOversampling)
{
    if (oversampler != nullptr)
        oversampler->initProcessing ((size_t) maximumSamplesBeforeOversampling);
}

float SimpleCompressor::computeAutoMakeup() const { return 0.0f; }
