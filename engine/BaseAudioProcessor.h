#pragma once

#include "AudioBufferFifo.h"
#include "CachedDecibelGain.h"
#include "CrossoverFilter.h"
#include "LevelSlots.h"
#include "SimpleCompressor.h"
#include "ThreeBandSplitter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <functional>
#include <memory>

/** One instance of the plug-in as its host sees it.

    Owns the parameter tree, the three band compressors, the crossover filters,
    gain stages, level queues and meter smoothers. The editor keeps a reference
    to it and reads these members directly, so they are public.
*/
class BaseAudioProcessor : public juce::AudioProcessor,
                           public juce::Timer
{
public:
    BaseAudioProcessor();
    ~BaseAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    // Defined beside the editor (ui/PluginEntry.cpp), so that the engine
    // library needs none of the editor's code.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Meter smoother updates, called by the editor's timer on the message thread.
    void updateInputMeter (juce::SmoothedValue<float>& smoother, float levelDb);
    void updateOutputMeter (juce::SmoothedValue<float>& smoother, float levelDb);
    void updateLowBandMeter (juce::SmoothedValue<float>& smoother, float levelDb);
    void updateMidBandMeter (juce::SmoothedValue<float>& smoother, float levelDb);
    void updateHighBandMeter (juce::SmoothedValue<float>& smoother, float levelDb);

    /** The five filters of one three-band split; LP1/HP1 at the low-mid
        crossover, AP2/LP2/HP2 at the mid-high crossover. CrossoverFilter
        computes exactly what juce::dsp::LinkwitzRileyFilter<float> does, in a
        form the band split can run in one pass. */
    struct CrossoverFilters
    {
        CrossoverFilter LP1, AP2, HP1, LP2, HP2;
    };

    static constexpr int numBands = 3;

    juce::AudioProcessorValueTreeState parameters;

    juce::AudioParameterBool* autoMakeupMasterParam = nullptr;
    juce::AudioParameterBool* oversamplingMasterParam = nullptr;
    juce::AudioParameterBool* os4xMasterParam = nullptr;
    juce::AudioParameterBool* os8xMasterParam = nullptr;
    juce::AudioParameterBool* masterBypassParam = nullptr;

    /** Raised by the editor's oversampling buttons, consumed by timerCallback. */
    bool oversamplingChangeRequested = false;

    /** Held by prepareToPlay, which may run on a host thread other than the
        message thread, and by the message-thread code that uses what it
        prepares: the meter updates, the oversampling switch and the editor's
        metering tick (which should hold it while it reads the smoothers). The
        audio thread never takes it. Recursive, so a tick holding it may call
        the meter updates. */
    juce::CriticalSection preparationLock;

    /** Makes the oversamplers the switch installs; tests replace it to inject
        a failure. */
    std::function<std::unique_ptr<SimpleCompressor::Oversampler> (int numStages)> oversamplerFactory { &SimpleCompressor::makeOversampler };

    /** Indexed by LevelQueueSlot: input, output, bands, side-chain bands. */
    std::array<AudioBufferFifo, LevelQueueSlot::count> levelQueues;

    std::array<SimpleCompressor, numBands> compressors;

    /** dB, indexed by MeterSlot: side-chain bands, bands, input L/R, output L/R. */
    std::array<juce::SmoothedValue<float>, MeterSlot::count> meterSmoothers;

    juce::AudioParameterFloat* lowMidCrossoverParam = nullptr;
    juce::AudioParameterFloat* midHighCrossoverParam = nullptr;

    juce::SmoothedValue<float> lowMidCrossoverSmoother;
    juce::SmoothedValue<float> midHighCrossoverSmoother;

    CrossoverFilters bandFilters;
    CrossoverFilters sideChainFilters;

    /** The low-mid and mid-high cutoffs of the current block. */
    std::array<float, 2> crossoverCutoffs {};

    std::array<juce::AudioBuffer<float>, numBands> bandBuffers;
    std::array<juce::AudioBuffer<float>, numBands> sideChainBandBuffers;

    std::array<juce::dsp::Gain<float>, numBands> bandGains;
    juce::dsp::Gain<float> outputGain;
    juce::dsp::Gain<float> inputGain;

    juce::AudioParameterFloat* masterOutParam = nullptr;
    juce::AudioParameterFloat* masterInParam = nullptr;

    /** Crossover cutoffs stay below this fraction of the sample rate (0.48, just
        under Nyquist), so the filters stay stable at rates under 40 kHz. */
    static constexpr double maximumCutoffFraction = 0.48;

    /** Sample rate and maximum block size of the last prepareToPlay (0 before). */
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

private:
    void processPiece (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& sideChain, bool sideChainPresent);
    /** The crossovers and the gain stages. */
    void updateParameters (int numSamples);
    /** Each band compressor's settings, bypass and oversampling. */
    void updateCompressors();
    /** After a block that would have left with a non-finite sample. */
    void recoverFromNonFiniteOutput() noexcept;
    void splitIntoBands (const juce::AudioBuffer<float>& source,
                         CrossoverFilters& filters,
                         std::array<juce::AudioBuffer<float>, numBands>& bands,
                         AutoTimeFollowers* followers);
    static ThreeBandSplitter::Filters filtersOf (CrossoverFilters& filters) noexcept;
    static void setCutoffs (CrossoverFilters& filters, float f1, float f2) noexcept;
    void resolveParameterPointers();
    void restoreParameters (const juce::XmlElement& saved);
    void updateBandMeter (int band, juce::SmoothedValue<float>& smoother, float levelDb);
    void switchOversampling (int stages, int multiplier);
    /** Stages of the oversamplers the master switches name (2 for 4x, 3 for
        8x), or 0 when they name none. */
    int namedOversamplingStages() const;
    bool hasOversamplingFactor (int multiplier) const;
    void installNamedOversamplers();

    /** The gain stages' levels, converted once per change. */
    std::array<CachedDecibelGain, numBands> bandGainLevels;
    CachedDecibelGain inputGainLevel, outputGainLevel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseAudioProcessor)
};
