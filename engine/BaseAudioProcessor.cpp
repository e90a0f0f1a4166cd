#include "BaseAudioProcessor.h"
#include "AutoTimeFollowers.h"
#include "BufferCopy.h"
#include "FloatEquality.h"
#include "ParamKeys.h"
#include "ParamNames.h"
#include "SampleGuard.h"
#include "ThreeBandSplitter.h"

#include <cmath>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
template <typename ParamType>
ParamType* lookUp (juce::AudioProcessorValueTreeState& tree, ParamKey::Key key)
{
    return dynamic_cast<ParamType*> (tree.getParameter (ParamNames().at (key)));
}

bool isOn (const juce::AudioParameterBool* p) { return p->get(); }

/** gain.process on a block in place. The framework's gain forms one gain per
    sample even when it stands still, which it nearly always does; then every
    per-sample gain is its target, so one multiply by the target per sample
    gives the same samples. */
void applyGain (juce::dsp::Gain<float>& gain, juce::AudioBuffer<float>& buffer)
{
    if (gain.isSmoothing())
    {
        juce::dsp::AudioBlock<float> block (buffer);
        gain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    else if (! exactlyEqual (gain.getGainLinear(), 1.0f)) // x * 1 is x: unity, the usual case, costs nothing
    {
        juce::dsp::AudioBlock<float> (buffer).multiplyBy (gain.getGainLinear());
    }
}

/** What main.clear() followed by main.addFrom of each source, channel after
    channel, leaves in main, computed in one pass per channel. The buffer's
    clear flag makes the very first addFrom (the first source's channel 0) a
    copy, while every later one adds to what is there, zeros included; the
    pass does the same, so even the signs of zeros stay as they were. */
void sumInto (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* const* sources, int count)
{
    // addFrom ignores a source whose clear flag is set.
    const juce::AudioBuffer<float>* audible[BaseAudioProcessor::numBands];
    int numAudible = 0;
    for (int i = 0; i < count; ++i)
        if (! sources[i]->hasBeenCleared())
            audible[numAudible++] = sources[i];

    if (numAudible == 0)
    {
        main.clear();
        return;
    }

    const auto n = main.getNumSamples();

    for (int ch = 0; ch < main.getNumChannels(); ++ch)
    {
        auto* out = main.getWritePointer (ch);
        const auto* first = audible[0]->getReadPointer (ch);
        const auto* second = numAudible > 1 ? audible[1]->getReadPointer (ch) : nullptr;
        const auto* third = numAudible > 2 ? audible[2]->getReadPointer (ch) : nullptr;

        // Channel 0 starts as a copy of the first source, every other
        // channel as the sum of zero and it (which turns -0 into +0).
        const auto start = ch == 0 ? -0.0f : 0.0f;
        int i = 0;

#if defined(__SSE2__)
        const auto startV = _mm_set1_ps (start);
        if (third != nullptr)
            for (; i + 4 <= n; i += 4)
                _mm_storeu_ps (out + i, _mm_add_ps (_mm_add_ps (_mm_add_ps (startV, _mm_loadu_ps (first + i)), _mm_loadu_ps (second + i)), _mm_loadu_ps (third + i)));
        else if (second != nullptr)
            for (; i + 4 <= n; i += 4)
                _mm_storeu_ps (out + i, _mm_add_ps (_mm_add_ps (startV, _mm_loadu_ps (first + i)), _mm_loadu_ps (second + i)));
        else
            for (; i + 4 <= n; i += 4)
                _mm_storeu_ps (out + i, _mm_add_ps (startV, _mm_loadu_ps (first + i)));
#endif

        for (; i < n; ++i)
        {
            auto sum = start + first[i];
            if (second != nullptr)
                sum += second[i];
            if (third != nullptr)
                sum += third[i];
            out[i] = sum;
        }
    }
}
} // namespace

BaseAudioProcessor::BaseAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false))
    , parameters (*this, nullptr, "parameters", createParameterLayout())
{
    startTimer (200);
    resolveParameterPointers();

    for (auto* group : { &bandFilters, &sideChainFilters })
    {
        using Type = CrossoverFilter::Type;
        group->LP1.setType (Type::lowpass);
        group->LP2.setType (Type::lowpass);
        group->HP1.setType (Type::highpass);
        group->HP2.setType (Type::highpass);
        group->AP2.setType (Type::allpass);
    }
}

BaseAudioProcessor::~BaseAudioProcessor() = default;

void BaseAudioProcessor::resolveParameterPointers()
{
    using Float = juce::AudioParameterFloat;
    using Choice = juce::AudioParameterChoice;
    using Bool = juce::AudioParameterBool;

    auto& t = parameters;
    lowMidCrossoverParam = lookUp<Float> (t, ParamKey::lowMidCrossover);
    midHighCrossoverParam = lookUp<Float> (t, ParamKey::midHighCrossover);
    masterInParam = lookUp<Float> (t, ParamKey::masterIn);

    for (int band = 0; band < numBands; ++band)
    {
        auto& c = compressors[(size_t) band];
        c.thresholdParam = lookUp<Float> (t, bandKey (BandParam::threshold, band));
        c.ratioParam = lookUp<Choice> (t, bandKey (BandParam::ratio, band));
        c.attackParam = lookUp<Choice> (t, bandKey (BandParam::attack, band));
        c.releaseParam = lookUp<Choice> (t, bandKey (BandParam::release, band));
        c.mixParam = lookUp<Float> (t, bandKey (BandParam::mix, band));
        c.output2Param = lookUp<Float> (t, bandKey (BandParam::output2, band));
        c.driveParam = lookUp<Float> (t, bandKey (BandParam::drive, band));
        c.bypassParam = lookUp<Bool> (t, bandKey (BandParam::bypass, band));
        c.soloParam = lookUp<Bool> (t, bandKey (BandParam::solo, band));
        c.autoMakeupParam = lookUp<Bool> (t, bandKey (BandParam::autoMakeup, band));
        c.shouldOverdriveParam = lookUp<Bool> (t, bandKey (BandParam::shouldOverdrive, band));
        c.syncReleaseParam = lookUp<Bool> (t, bandKey (BandParam::syncRelease, band));
        c.sidechainParam = lookUp<Bool> (t, bandKey (BandParam::sidechain, band));
        c.syncChoicesParam = lookUp<Choice> (t, bandKey (BandParam::syncChoices, band));
    }

    masterOutParam = lookUp<Float> (t, ParamKey::masterOut);
    autoMakeupMasterParam = lookUp<Bool> (t, ParamKey::autoMakeupMaster);
    oversamplingMasterParam = lookUp<Bool> (t, ParamKey::oversamplingMaster);
    os4xMasterParam = lookUp<Bool> (t, ParamKey::os4xMaster);
    os8xMasterParam = lookUp<Bool> (t, ParamKey::os8xMaster);
    masterBypassParam = lookUp<Bool> (t, ParamKey::masterBypass);
}

const juce::String BaseAudioProcessor::getName() const { return "Wendrel"; }

void BaseAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const juce::ScopedLock sl (preparationLock);

    // Always two channels: a mono host layout uses the first channel of each buffer.
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) samplesPerBlock, 2 };
    preparedSampleRate = sampleRate;
    preparedBlockSize = samplesPerBlock;

    // A project runs the oversampling factor it names from its first block on,
    // not only once something has asked for it.
    installNamedOversamplers();

    for (auto& c : compressors)
        c.prepare (spec);

    for (size_t i = 0; i < meterSmoothers.size(); ++i)
    {
        const double rampSeconds = MeterSlot::showsABand (i) ? 0.2 : 0.3;
        meterSmoothers[i].reset ((int) std::floor (rampSeconds * sampleRate));
        meterSmoothers[i].setCurrentAndTargetValue (-60.0f);
    }

    const auto crossoverSteps = (int) std::floor (0.02 * sampleRate);
    lowMidCrossoverSmoother.reset (crossoverSteps);
    midHighCrossoverSmoother.reset (crossoverSteps);
    lowMidCrossoverSmoother.setCurrentAndTargetValue (500.0f);
    midHighCrossoverSmoother.setCurrentAndTargetValue (2000.0f);

    for (auto& q : levelQueues)
        q.prepare (samplesPerBlock, 2);

    for (auto& b : bandBuffers)
        b.setSize (2, samplesPerBlock);
    for (auto& b : sideChainBandBuffers)
        b.setSize (2, samplesPerBlock);

    for (auto& g : bandGains)
        g.prepare (spec);
    outputGain.prepare (spec);
    inputGain.prepare (spec);

    for (auto* group : { &bandFilters, &sideChainFilters })
        for (auto* f : { &group->LP1, &group->AP2, &group->HP1, &group->LP2, &group->HP2 })
            f->prepare (spec);
}

void BaseAudioProcessor::releaseResources()
{
    for (auto& c : compressors)
        c.reset();
}

void BaseAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Nothing is sized before the first prepareToPlay; a host that calls
    // anyway gets silence rather than writes past empty buffers.
    if (preparedBlockSize <= 0)
    {
        buffer.clear();
        return;
    }

    const auto totalIn = getTotalNumInputChannels();
    const auto totalOut = getTotalNumOutputChannels();

    for (auto ch = totalIn; ch < totalOut; ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    auto main = getBusBuffer (buffer, true, 0);
    auto* sideChainBus = getBus (true, 1);
    const bool sideChainPresent = sideChainBus != nullptr && sideChainBus->getNumberOfChannels() > 0;
    auto sideChain = sideChainPresent ? getBusBuffer (buffer, true, 1) : juce::AudioBuffer<float>();

    // Any side-chain layout is accepted, but everything after the split is
    // prepared for two channels: a wider side chain is heard by its first two.
    if (sideChain.getNumChannels() > 2)
        sideChain = juce::AudioBuffer<float> (sideChain.getArrayOfWritePointers(), 2, sideChain.getNumSamples());

    const auto numSamples = main.getNumSamples();

    if (numSamples <= preparedBlockSize)
    {
        processPiece (main, sideChain, sideChainPresent);
        return;
    }

    // A longer block than prepared (offline renders, some bridges): processed
    // in pieces of the prepared size, exactly as if the host had delivered
    // them so. The pieces refer to the host's channels; a buffer referring to
    // fewer than 32 channels keeps their pointers in place, so nothing allocates.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const auto length = juce::jmin (preparedBlockSize, numSamples - start);
        juce::AudioBuffer<float> mainPiece (main.getArrayOfWritePointers(), main.getNumChannels(), start, length);
        juce::AudioBuffer<float> sideChainPiece (sideChain.getArrayOfWritePointers(), sideChain.getNumChannels(), start, length);
        processPiece (mainPiece, sideChainPiece, sideChainPresent);
    }
}

void BaseAudioProcessor::processPiece (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& sideChain, bool sideChainPresent)
{
    // A NaN or infinity (or an absurdly large value) would stay in the filters,
    // followers and smoothers for good; such samples are silenced on the way
    // in. The test is one pass per channel; clean audio is not touched.
    SampleGuard::silenceUnusable (main);

    // Side chain: split before this block's update, so with last block's cutoffs.
    bool anySideChainOn = false;
    for (auto& c : compressors)
        anySideChainOn = anySideChainOn || c.sidechainParam->get();

    for (auto& c : compressors)
        c.setSideChainAvailable (sideChainPresent);

    const bool splitSideChain = sideChainPresent && anySideChainOn;

    if (splitSideChain)
        SampleGuard::silenceUnusable (sideChain);

    updateParameters (main.getNumSamples());

    applyGain (inputGain, main);
    levelQueues[LevelQueueSlot::input].push (main);

    if (splitSideChain)
    {
        // Both splits in one pass. Nothing before here reads or changes the
        // side chain's bands, and its filters still hold last block's
        // cutoffs, so this is the same as splitting the side chain first.
        bool mainFinite = true, sideChainFinite = true;
        ThreeBandSplitter::splitTwo (main, filtersOf (bandFilters), bandBuffers, mainFinite, sideChain, filtersOf (sideChainFilters), sideChainBandBuffers, sideChainFinite);

        if (! sideChainFinite)
            for (auto& band : sideChainBandBuffers)
                SampleGuard::zeroNonFinite (band);

        if (! mainFinite)
            for (auto& band : bandBuffers)
                SampleGuard::zeroNonFinite (band);

        for (size_t b = 0; b < numBands; ++b)
            if (compressors[b].sidechainParam->get())
                BufferCopy::makeCopyOf (compressors[b].sideChainBuffer, sideChainBandBuffers[b]);

        for (size_t b = 0; b < numBands; ++b)
            levelQueues[LevelQueueSlot::sideChainBand ((int) b)].push (sideChainBandBuffers[b]);
    }
    else
    {
        // The compressors' automatic-time analysers go over the detector
        // levels of the block before, which are there already; their
        // followers run in the split's loop, in the time its filter
        // recursion leaves idle, and the compressors only finish them.
        AutoTimeFollowers followers;
        AutoTimeAnalyser* analysers[numBands];
        const float* detectors[numBands];
        const auto detectorLength = compressors[0].detectorBuffer.getNumSamples();
        bool sameLength = true;

        for (size_t b = 0; b < numBands; ++b)
        {
            analysers[b] = &compressors[b].autoTimeAnalyser;
            detectors[b] = compressors[b].detectorBuffer.getReadPointer (0);
            sameLength = sameLength && compressors[b].detectorBuffer.getNumSamples() == detectorLength;
        }

        const bool follow = sameLength && followers.begin (analysers, detectors, numBands, detectorLength);
        splitIntoBands (main, bandFilters, bandBuffers, follow ? &followers : nullptr);
    }

    // Nothing before here depends on the compressors' settings, so they are
    // read only now: the processor works through them while the split's
    // last samples are still being computed.
    updateCompressors();

    // The side chain is split before each block's update, so with the cutoffs
    // of the block before; they take this block's only now.
    setCutoffs (sideChainFilters, crossoverCutoffs[0], crossoverCutoffs[1]);

    for (size_t b = 0; b < numBands; ++b)
        levelQueues[LevelQueueSlot::band ((int) b)].push (bandBuffers[b]);

    {
        // The three bands' compressors side by side: their per-sample
        // recursions share the vector lanes.
        SimpleCompressor* bands[numBands];
        juce::dsp::AudioBlock<float> blocks[numBands];
        for (size_t b = 0; b < numBands; ++b)
        {
            bands[b] = &compressors[b];
            blocks[b] = juce::dsp::AudioBlock<float> (bandBuffers[b]);
        }
        SimpleCompressor::processTogether (bands, blocks, numBands);
    }

    const bool masterAutoMakeup = isOn (autoMakeupMasterParam);

    for (size_t b = 0; b < numBands; ++b)
    {
        auto& c = compressors[b];
        float gainDb = 0.0f;

        // A bypassed band passes at unity gain.
        if (! (c.isBypassed.load (std::memory_order_relaxed) || isOn (masterBypassParam)))
            gainDb = (isOn (c.autoMakeupParam) || masterAutoMakeup) ? c.computeAutoMakeup() : c.output2Param->get();

        // The gain's smoother would keep a non-finite target's NaN for a whole ramp.
        SampleGuard::resetIfNotFinite (gainDb);
        bandGains[b].setGainLinear (bandGainLevels[b].toGain (gainDb));
    }

    for (size_t b = 0; b < numBands; ++b)
    {
        applyGain (bandGains[b], bandBuffers[b]);
    }

    // Sum the audible bands; a soloed band silences the others unless the
    // master bypass is on, which lets everything through.
    const bool masterBypass = isOn (masterBypassParam);
    bool anySolo = false;
    for (auto& c : compressors)
        anySolo = anySolo || isOn (c.soloParam);

    const juce::AudioBuffer<float>* audible[numBands];
    int numAudible = 0;
    for (size_t b = 0; b < numBands; ++b)
        if (masterBypass || ! anySolo || isOn (compressors[b].soloParam))
            audible[numAudible++] = &bandBuffers[b];

    sumInto (main, audible, numAudible);

    applyGain (outputGain, main);

    // The last line: a host's mix bus must never receive a NaN or an infinity
    // from us. The input guard and each state's own check keep the known
    // causes out; should one get through all the same, what is bad is
    // silenced before the block leaves, and whatever carried it starts again
    // from rest before the next block. One vectorised pass when all is well.
    if (SampleGuard::zeroNonFinite (main))
        recoverFromNonFiniteOutput();

    levelQueues[LevelQueueSlot::output].push (main);
}

void BaseAudioProcessor::recoverFromNonFiniteOutput() noexcept
{
    // The bands still hold what was summed; the ones that carried the fault
    // say where it came from.
    for (size_t b = 0; b < numBands; ++b)
    {
        if (SampleGuard::zeroNonFinite (bandBuffers[b]))
        {
            compressors[b].recoverFromNonFiniteOutput();
            bandGains[b].reset();
        }
    }
}

void BaseAudioProcessor::splitIntoBands (const juce::AudioBuffer<float>& source,
                                         CrossoverFilters& filters,
                                         std::array<juce::AudioBuffer<float>, numBands>& bands,
                                         AutoTimeFollowers* followers)
{
    // The filters only blow up on their own (the input is clean); when one
    // did, they start again from rest and the bad samples of this block are
    // kept away from the compressors and the meters.
    if (! ThreeBandSplitter::split (source, filtersOf (filters), bands, followers))
        for (auto& band : bands)
            SampleGuard::zeroNonFinite (band);
}

ThreeBandSplitter::Filters BaseAudioProcessor::filtersOf (CrossoverFilters& filters) noexcept
{
    return { filters.LP1, filters.AP2, filters.HP1, filters.LP2, filters.HP2 };
}

void BaseAudioProcessor::setCutoffs (CrossoverFilters& filters, float f1, float f2) noexcept
{
    filters.LP1.setCutoffFrequency (f1);
    filters.HP1.setCutoffFrequency (f1);
    filters.AP2.setCutoffFrequency (f2);
    filters.LP2.setCutoffFrequency (f2);
    filters.HP2.setCutoffFrequency (f2);
}

void BaseAudioProcessor::updateParameters (int numSamples)
{
    lowMidCrossoverSmoother.setTargetValue (lowMidCrossoverParam->get());
    midHighCrossoverSmoother.setTargetValue (midHighCrossoverParam->get());
    lowMidCrossoverSmoother.skip (numSamples);
    midHighCrossoverSmoother.skip (numSamples);

    // Below 40 kHz the crossover range reaches past Nyquist, where the filters'
    // prewarped coefficients run away; keep the cutoffs just below it.
    const auto limit = (float) (maximumCutoffFraction * (preparedSampleRate > 0.0 ? preparedSampleRate : 44100.0));
    const auto f1 = juce::jmin (lowMidCrossoverSmoother.getCurrentValue(), limit);
    const auto f2 = juce::jmin (midHighCrossoverSmoother.getCurrentValue(), limit);

    // The side chain's filters take these after this block's split.
    setCutoffs (bandFilters, f1, f2);
    crossoverCutoffs = { f1, f2 };

    for (auto& g : bandGains)
        g.setRampDurationSeconds (0.02);
    inputGain.setRampDurationSeconds (0.02);
    outputGain.setRampDurationSeconds (0.02);

    inputGain.setGainLinear (inputGainLevel.toGain (masterInParam->get()));
    outputGain.setGainLinear (outputGainLevel.toGain (masterOutParam->get()));
}

void BaseAudioProcessor::updateCompressors()
{
    const bool masterBypass = isOn (masterBypassParam);
    const bool oversampling = isOn (oversamplingMasterParam) && (isOn (os4xMasterParam) || isOn (os8xMasterParam));

    for (auto& c : compressors)
    {
        c.updateCompressorSettings (getPlayHead());
        c.isBypassed.store (masterBypass || isOn (c.bypassParam), std::memory_order_relaxed);
        c.isOversampling.store (oversampling, std::memory_order_relaxed);
    }
}

double BaseAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool BaseAudioProcessor::acceptsMidi() const { return false; }
bool BaseAudioProcessor::producesMidi() const { return false; }
bool BaseAudioProcessor::isMidiEffect() const { return false; }

bool BaseAudioProcessor::hasEditor() const { return true; }

int BaseAudioProcessor::getNumPrograms() { return 1; }
int BaseAudioProcessor::getCurrentProgram() { return 0; }
void BaseAudioProcessor::setCurrentProgram (int) {}
const juce::String BaseAudioProcessor::getProgramName (int) { return {}; }
void BaseAudioProcessor::changeProgramName (int, const juce::String&) {}

bool BaseAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    // The side-chain bus is deliberately not examined: any layout, or none, is fine.
    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
void BaseAudioProcessor::updateInputMeter (juce::SmoothedValue<float>& smoother, float levelDb)
{
    updateBandMeter (-1, smoother, levelDb);
}

void BaseAudioProcessor::updateOutputMeter (juce::SmoothedValue<float>& smoother, float levelDb)
{
    updateBandMeter (-1, smoother, levelDb);
}

void BaseAudioProcessor::updateLowBandMeter (juce::SmoothedValue<float>& smoother, float levelDb)
{
    updateBandMeter (0, smoother, levelDb);
}

void BaseAudioProcessor::updateMidBandMeter (juce::SmoothedValue<float>& smoother, float levelDb)
{
    updateBandMeter (1, smoother, levelDb);
}

void BaseAudioProcessor::updateHighBandMeter (juce::SmoothedValue<float>& smoother, float levelDb)
{
    updateBandMeter (2, smoother, levelDb);
}

void BaseAudioProcessor::updateBandMeter (int band, juce::SmoothedValue<float>& smoother, float levelDb)
{
    const juce::ScopedLock sl (preparationLock);

    // A non-finite level must not reach the smoother: its ramps would carry a
    // NaN along. No number counts as silence, an infinity as the loudest
    // finite level; a smoother that holds one anyway starts again from here.
    constexpr auto loudest = std::numeric_limits<float>::max();
    levelDb = std::isnan (levelDb) ? -60.0f : juce::jlimit (-loudest, loudest, levelDb);
    if (! std::isfinite (smoother.getCurrentValue()) || ! std::isfinite (smoother.getTargetValue()))
        smoother.setCurrentAndTargetValue (levelDb);

    // A fixed 512-sample step per editor tick, whatever the real time between ticks.
    smoother.skip (512);

    auto* compressor = band >= 0 ? &compressors[(size_t) band] : nullptr;
    const bool pulledToFloor = isOn (masterBypassParam)
                               || (compressor != nullptr && isOn (compressor->bypassParam));

    if (pulledToFloor)
    {
        if (compressor != nullptr)
            compressor->gainComputer.gainReduction.store (0.0f);

        smoother.setTargetValue (-60.0f);
    }
    else if (levelDb < smoother.getCurrentValue())
    {
        smoother.setTargetValue (levelDb);
    }
    else
    {
        smoother.setCurrentAndTargetValue (levelDb);
    }
}

//==============================================================================
void BaseAudioProcessor::timerCallback()
{
    // The installed factor follows the parameters whether or not an editor
    // raised the request: otherwise a project played before its editor was
    // ever opened would run another factor than the one it names, and opening
    // the editor would change the sound. A factor that is already installed
    // is not installed again, which spares the audio a reset and the blocks
    // that a suspended processor leaves silent.
    oversamplingChangeRequested = false;

    const auto stages = namedOversamplingStages();

    if (stages == 0)
        return;

    {
        // prepareToPlay, which hosts may call on another thread, installs
        // oversamplers too; the ones it replaces are freed at once.
        const juce::ScopedLock sl (preparationLock);

        if (hasOversamplingFactor (1 << stages))
            return;
    }

    switchOversampling (stages, 1 << stages);
}

int BaseAudioProcessor::namedOversamplingStages() const
{
    if (! isOn (oversamplingMasterParam))
        return 0;

    // "OS 4X Master" wins when both are on.
    if (isOn (os4xMasterParam))
        return 2;

    return isOn (os8xMasterParam) ? 3 : 0;
}

bool BaseAudioProcessor::hasOversamplingFactor (int multiplier) const
{
    for (auto& c : compressors)
        if (c.oversampler == nullptr || (int) c.oversampler->getOversamplingFactor() != multiplier)
            return false;

    return true;
}

void BaseAudioProcessor::installNamedOversamplers()
{
    const auto stages = namedOversamplingStages();

    if (stages == 0 || hasOversamplingFactor (1 << stages))
        return;

    // Made first, installed together: when memory runs out the compressors
    // keep the oversamplers they have (prepare sizes everything for them).
    std::array<std::unique_ptr<SimpleCompressor::Oversampler>, numBands> fresh;

    try
    {
        for (auto& f : fresh)
            f = oversamplerFactory (stages);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }

    for (size_t b = 0; b < numBands; ++b)
        std::swap (compressors[b].oversampler, fresh[b]);
}

void BaseAudioProcessor::switchOversampling (int stages, int multiplier)
{
    suspendProcessing (true);

    // Resume whatever happens below: a processor left suspended would stay silent.
    const juce::ScopeGuard resume { [this]
                                    { suspendProcessing (false); } };

    // Taken only once processing is suspended, so that this thread never
    // holds it while it waits for a block to finish.
    const juce::ScopedLock sl (preparationLock);

    // A preparation between the timer's look and here may have installed
    // this very factor; installing it again would only reset the audio.
    if (hasOversamplingFactor (multiplier))
        return;

    const auto maxBlock = multiplier * preparedBlockSize;

    // Everything that can throw happens first, into fresh objects. Until the
    // commit below each compressor keeps its old oversampler together with the
    // gain buffer sized for it, so a failure leaves every band as it was (a
    // shrunk buffer under a larger old factor would be overrun).
    std::array<std::unique_ptr<SimpleCompressor::Oversampler>, numBands> fresh;
    std::array<juce::AudioBuffer<float>, numBands> gainBuffers;

    for (size_t b = 0; b < numBands; ++b)
    {
        gainBuffers[b].setSize (2, maxBlock);
        fresh[b] = oversamplerFactory (stages);
        fresh[b]->initProcessing ((size_t) maxBlock);
    }

    // Commit; nothing here throws. The old oversamplers go with `fresh`.
    for (size_t b = 0; b < numBands; ++b)
    {
        auto& c = compressors[b];
        std::swap (c.oversampledGainBuffer, gainBuffers[b]);
        std::swap (c.oversampler, fresh[b]);
    }
}
