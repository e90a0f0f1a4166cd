#include "SimpleCompressor.h"
#include "AutoTimeEntry.h"
#include "FloatEquality.h"
#include "SampleGuard.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
/** The saturation curve for one drive value in dB: input gain, knee and
    output attenuation, so a block at a steady drive computes them once. */
struct SaturationCurve
{
    explicit SaturationCurve (float driveDb) noexcept
        : inputGain (juce::Decibels::decibelsToGain (driveDb))
    {
        const auto a = std::sin (((driveDb + 1.0f) / 101.0f) * 1.5707964f);
        k = 2.0f * a / (1.0f - a);
        onePlusK = 1.0f + k;
        outputGain = juce::Decibels::decibelsToGain (-1.18f * driveDb);
    }

    float operator() (float x) const noexcept
    {
        const auto u = inputGain * x;
        const auto y = onePlusK * u / (1.0f + k * std::abs (u));
        return y * outputGain;
    }

    /** samples[i] = curve (samples[i] * gains[i]): the gain stage and the
        curve in one pass, four samples at a time where SSE2 is there. Each
        lane does the scalar path's operations in its order, so the result is
        the same to the bit. */
    void applyWithGains (float* samples, const float* gains, int n) const noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        const auto vInputGain = _mm_set1_ps (inputGain);
        const auto vK = _mm_set1_ps (k);
        const auto vOnePlusK = _mm_set1_ps (onePlusK);
        const auto vOutputGain = _mm_set1_ps (outputGain);
        const auto one = _mm_set1_ps (1.0f);
        const auto signBit = _mm_set1_ps (-0.0f);

        for (; i + 4 <= n; i += 4)
        {
            const auto x = _mm_mul_ps (_mm_loadu_ps (samples + i), _mm_loadu_ps (gains + i));
            const auto u = _mm_mul_ps (vInputGain, x);
            const auto d = _mm_add_ps (one, _mm_mul_ps (vK, _mm_andnot_ps (signBit, u)));
            const auto y = _mm_div_ps (_mm_mul_ps (vOnePlusK, u), d);
            _mm_storeu_ps (samples + i, _mm_mul_ps (y, vOutputGain));
        }
#endif
        for (; i < n; ++i)
            samples[i] = (*this) (samples[i] * gains[i]);
    }

    float inputGain, k, onePlusK, outputGain;
};

/** detector[i] = max (|a[i]|, |b[i]|) in one pass, as the framework's abs,
    abs and max compute it in three: maxps (|a|, |b|) on groups of four from
    the start, jmax (|a|, |b|) on the rest (the two differ only for a NaN). */
void peakOfTwo (float* detector, const float* a, const float* b, int n) noexcept
{
    int i = 0;

#if defined(__SSE2__)
    const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (detector + i, _mm_max_ps (_mm_and_ps (_mm_loadu_ps (a + i), absMask), _mm_and_ps (_mm_loadu_ps (b + i), absMask)));
#endif

    for (; i < n; ++i)
        detector[i] = juce::jmax (std::abs (a[i]), std::abs (b[i]));
}

constexpr float kneeWidthDb = 18.0f;
constexpr int maximumWetLatency = 20;
} // namespace

SimpleCompressor::SimpleCompressor()
    : oversampler (makeOversampler (1))
    , dryWetMixer (std::make_unique<DryWetMix> (maximumWetLatency))
{
}

SimpleCompressor::~SimpleCompressor() = default;

std::unique_ptr<SimpleCompressor::Oversampler> SimpleCompressor::makeOversampler (int numStages)
{
    return std::make_unique<Oversampler> (2, (size_t) numStages);
}

void SimpleCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto maxBlock = (int) spec.maximumBlockSize;
    sampleRate = spec.sampleRate;

    oversampledGainBuffer.setSize (2, (int) oversampler->getOversamplingFactor() * maxBlock);
    detectorBuffer.setSize (2, maxBlock);
    sideChainBuffer.setSize (2, maxBlock);
    sideChainBuffer.clear();
    detectorBuffer.clear();
    oversampledGainBuffer.clear();

    gainComputer.prepare (spec.sampleRate);
    initOversampler (maxBlock);
    autoTimeAnalyser.prepare (spec.sampleRate);

    driveSmoother.reset ((double) (float) spec.sampleRate, 0.02);
    driveSmoother.setTargetValue (0.0f);

    dryWetMixer->prepare ({ spec.sampleRate, (juce::uint32) maxBlock, 2 });
}

void SimpleCompressor::initOversampler (int maximumSamplesBeforeOversampling)
{
    if (oversampler != nullptr)
        oversampler->initProcessing ((size_t) maximumSamplesBeforeOversampling);
}

//==============================================================================
float SimpleCompressor::autoTimeMilliseconds (double seconds) const
{
    const auto factor = isOversampling.load (std::memory_order_relaxed) ? (double) oversampler->getOversamplingFactor() : 1.0;
    return (float) (seconds * 1000.0 * factor);
}

void SimpleCompressor::updateSyncedRelease (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    const auto bpm = position->getBpm();
    if (! bpm.hasValue())
        return;

    // A tempo of 0, below 0 or not a number at all is no tempo: it would make
    // the release infinite (or NaN) and the gain reduction stick. So is one
    // too low for a beat's length to fit a float.
    const auto tempo = *bpm;
    if (! (tempo > 0.0 && tempo <= (double) std::numeric_limits<float>::max()))
        return;

    const auto beatMs = 60000.0 / (double) (float) tempo;
    if (! (beatMs <= (double) std::numeric_limits<float>::max()))
        return;

    const auto entry = syncChoiceNumbers.valueOf (*syncChoicesParam);
    gainComputer.setReleaseTime ((float) beatMs * (entry * 0.0625f));
}

void SimpleCompressor::updateCompressorSettings (juce::AudioPlayHead* playHead)
{
    if (syncReleaseParam->get())
    {
        updateSyncedRelease (playHead);
    }
    else
    {
        const auto release = releaseNumbers.valueOf (*releaseParam);
        gainComputer.setReleaseTime (exactlyEqual (release, AutoTimeEntry::number) ? autoTimeMilliseconds (autoTimeAnalyser.autoRelease) : release);
    }

    const auto attack = attackNumbers.valueOf (*attackParam);
    gainComputer.setAttackTime (exactlyEqual (attack, AutoTimeEntry::number) ? autoTimeMilliseconds (autoTimeAnalyser.autoAttack) : attack);

    gainComputer.setThreshold (thresholdParam->get());
    gainComputer.setRatio (ratioNumbers.valueOf (*ratioParam));
    gainComputer.setKnee (kneeWidthDb);

    dryWetMixer->setWetMixProportion (juce::jlimit (0.0f, 1.0f, mixParam->get()));
    useExternalSideChain = sidechainParam->get();
    driveSmoother.setTargetValue (driveParam->get());
}

//==============================================================================
float SimpleCompressor::saturate (float x) noexcept
{
    return SaturationCurve (driveSmoother.getNextValue()) (x);
}

void SimpleCompressor::saturateChannel (float* samples, int n) noexcept
{
    int i = 0;

    // While the drive glides every sample has its own curve ...
    for (; i < n && driveSmoother.isSmoothing(); ++i)
        samples[i] = saturate (samples[i]);

    if (i == n)
        return;

    // ... afterwards the drive stands still, and so does the curve.
    const SaturationCurve curve (driveSmoother.getTargetValue());
    for (; i < n; ++i)
        samples[i] = curve (samples[i]);
}

void SimpleCompressor::applyGainsAndSaturation (const juce::dsp::AudioBlock<float>& block, const float* gains)
{
    const auto n = (int) block.getNumSamples();

    if (shouldOverdriveParam->get() && ! driveSmoother.isSmoothing())
    {
        // A steady drive: one curve for the whole block, applied in the same
        // pass as the gains.
        const SaturationCurve curve (driveSmoother.getTargetValue());
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            curve.applyWithGains (block.getChannelPointer (ch), gains, n);
        return;
    }

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        juce::FloatVectorOperations::multiply (samples, gains, n);

        if (shouldOverdriveParam->get())
            saturateChannel (samples, n);
    }
}

void SimpleCompressor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto* self = this;
    processTogether (&self, &context.getOutputBlock(), 1);
}

void SimpleCompressor::processTogether (SimpleCompressor* const* compressors,
                                        const juce::dsp::AudioBlock<float>* blocks,
                                        int count)
{
    count = juce::jmin (count, maximumTogether);

    for (int b = 0; b < count; ++b)
        compressors[b]->beginRun (blocks[b]);

    // 3. Analyse the previous block's detector over the whole prepared length
    // (which is the same for compressors prepared together).
    AutoTimeAnalyser* analysers[maximumTogether];
    const float* detectors[maximumTogether];
    bool sameLength = true;

    for (int b = 0; b < count; ++b)
    {
        auto& c = *compressors[b];
        analysers[b] = &c.autoTimeAnalyser;
        detectors[b] = c.detectorBuffer.getReadPointer (0);
        sameLength = sameLength && c.detectorBuffer.getNumSamples() == compressors[0]->detectorBuffer.getNumSamples();
    }

    if (sameLength)
        AutoTimeAnalyser::analyseTogether (analysers, detectors, count, compressors[0]->detectorBuffer.getNumSamples());
    else
        for (int b = 0; b < count; ++b)
            analysers[b]->analyse (detectors[b], compressors[b]->detectorBuffer.getNumSamples());

    Run runs[maximumTogether];
    for (int b = 0; b < count; ++b)
        runs[b] = compressors[b]->detect (blocks[b]);

    // The gains of the runs of equal length, together.
    bool done[maximumTogether] = {};
    for (int b = 0; b < count; ++b)
    {
        if (done[b] || ! runs[b].computesGains)
            continue;

        GainComputer* computers[maximumTogether];
        const float* inputs[maximumTogether];
        float* gains[maximumTogether];
        int together = 0;

        for (int other = b; other < count; ++other)
        {
            if (done[other] || ! runs[other].computesGains || runs[other].numGains != runs[b].numGains)
                continue;

            computers[together] = &compressors[other]->gainComputer;
            inputs[together] = runs[other].detector;
            gains[together] = runs[other].gains;
            ++together;
            done[other] = true;
        }

        GainComputer::computeGainsTogether (computers, inputs, gains, together, runs[b].numGains);
    }

    for (int b = 0; b < count; ++b)
        compressors[b]->finishRun (blocks[b], runs[b]);
}

void SimpleCompressor::beginRun (const juce::dsp::AudioBlock<float>& block)
{
    const bool oversampling = isOversampling.load (std::memory_order_relaxed);
    const bool external = useExternalSideChain && sideChainAvailable;

    // 1. Rate factors and the dry path's delay.
    float wetLatency = 0.0f;
    if (oversampling)
    {
        const auto factor = (float) oversampler->getOversamplingFactor();
        gainComputer.setRateFactor (factor);
        autoTimeAnalyser.setRateFactor (factor);
        wetLatency = external ? 0.0f : oversampler->getLatencyInSamples();
    }
    else
    {
        gainComputer.setRateFactor (1.0f);
        autoTimeAnalyser.setRateFactor (1.0f);
    }
    dryWetMixer->setWetLatency (wetLatency);

    // 2. Keep the dry block.
    dryWetMixer->pushDrySamples (block);
}

SimpleCompressor::Run SimpleCompressor::detect (const juce::dsp::AudioBlock<float>& block)
{
    const auto numChannels = block.getNumChannels();
    const auto n = (int) block.getNumSamples();

    const bool oversampling = isOversampling.load (std::memory_order_relaxed);
    const bool bypassed = isBypassed.load (std::memory_order_relaxed);
    const bool external = useExternalSideChain && sideChainAvailable;

    // 4. Detector: per sample the largest absolute value over the channels.
    auto* detector = detectorBuffer.getWritePointer (0);
    auto* scratch = detectorBuffer.getWritePointer (1);
    if (numChannels == 2)
    {
        peakOfTwo (detector, block.getChannelPointer (0), block.getChannelPointer (1), n);
    }
    else
    {
        juce::FloatVectorOperations::abs (detector, block.getChannelPointer (0), n);
        for (size_t ch = 1; ch < numChannels; ++ch)
        {
            juce::FloatVectorOperations::abs (scratch, block.getChannelPointer (ch), n);
            juce::FloatVectorOperations::max (detector, detector, scratch, n);
        }
    }

    Run run;

    if (bypassed)
    {
        // Delay the block like the wet path it stands in for.
        if (oversampling && ! external)
        {
            auto delayed = block;
            oversampler->processSamplesUp (block);
            oversampler->processSamplesDown (delayed);
            run.oversamplerRan = true;
        }
    }
    else if (! oversampling || external)
    {
        if (oversampling)
        {
            // The side chain is detected at the base rate, without the oversampler.
            gainComputer.setRateFactor (1.0f);
            autoTimeAnalyser.setRateFactor (1.0f);
        }

        run.wet = block;
        run.detector = external ? sideChainBuffer.getReadPointer (0) : detector;
        run.gains = scratch;
        run.numGains = n;
        run.computesGains = true;
    }
    else
    {
        run.wet = oversampler->processSamplesUp (block);
        run.detector = run.wet.getChannelPointer (0);
        run.gains = oversampledGainBuffer.getWritePointer (1);
        run.numGains = (int) run.wet.getNumSamples();
        run.computesGains = true;
        run.downSamples = true;
    }

    return run;
}

void SimpleCompressor::finishRun (const juce::dsp::AudioBlock<float>& block, const Run& run)
{
    auto wetBlock = block;
    bool oversamplerRan = run.oversamplerRan;

    if (run.computesGains)
    {
        applyGainsAndSaturation (run.wet, run.gains);

        if (run.downSamples)
        {
            oversampler->processSamplesDown (wetBlock);
            oversamplerRan = true;
        }
    }

    clearNonFiniteState (block, oversamplerRan);
    dryWetMixer->mixWetSamples (block);
}

void SimpleCompressor::clearNonFiniteState (const juce::dsp::AudioBlock<float>& wet, bool oversamplerRan) noexcept
{
    // Once per block, so that nothing non-finite outlives the block it came
    // in: the signal path keeps such samples out of the bands, and this is
    // what stands behind that. Only the oversampler's output costs a pass,
    // and it is only looked at while oversampling, which costs far more.
    const bool gainsWereFinite = ! gainComputer.clearNonFiniteState();

    if (oversamplerRan)
    {
        // The oversampler's state cannot be read, but it shows in what comes
        // out of it; non-finite gains at the end of a block could still be in
        // its down-sampling filters without showing yet.
        bool finite = gainsWereFinite;
        for (size_t ch = 0; ch < wet.getNumChannels() && finite; ++ch)
            finite = SampleGuard::allFinite (wet.getChannelPointer (ch), (int) wet.getNumSamples());

        if (! finite)
        {
            oversampler->reset();
            for (size_t ch = 0; ch < wet.getNumChannels(); ++ch)
                SampleGuard::zeroNonFinite (wet.getChannelPointer (ch), (int) wet.getNumSamples());
        }
    }

    // The analyser reads the whole detector buffer every block, also past the
    // length of shorter blocks, so a bad value there would come back.
    if (autoTimeAnalyser.clearNonFiniteState())
        SampleGuard::zeroNonFinite (detectorBuffer.getWritePointer (0), detectorBuffer.getNumSamples());

    dryWetMixer->clearNonFiniteState();
}

void SimpleCompressor::recoverFromNonFiniteOutput() noexcept
{
    gainComputer.clearNonFiniteState();
    autoTimeAnalyser.clearNonFiniteState();
    SampleGuard::zeroNonFinite (detectorBuffer);

    if (! (std::isfinite (driveSmoother.getCurrentValue()) && std::isfinite (driveSmoother.getTargetValue())))
        driveSmoother.setCurrentAndTargetValue (0.0f);

    if (oversampler != nullptr)
        oversampler->reset();

    dryWetMixer->reset();
}

//==============================================================================
float SimpleCompressor::computeAutoMakeup() const
{
    const auto attack = gainComputer.getAttackTime();
    const auto release = gainComputer.getReleaseTime();
    const auto threshold = gainComputer.getThreshold();
    const auto ratio = gainComputer.getRatio();
    const auto mix = mixParam->get();

    const auto a = attack - 0.0001f;
    const auto f = std::exp ((a / 0.0999f) * -10.0f);
    const auto attackFactor = juce::jmax (2.0f, 10.0f - (1.0f - f) * 8.0f);

    const auto e = a * 0.1f / 0.0999f + 0.1f;
    const auto r = (release - 0.001f) / 1.499f;
    const auto timeFactor = juce::jmin (e, 0.1f * std::pow (e / 0.1f, r));

    const auto q = ratio <= 1.0f ? 1.0001f : ratio;
    const auto t = std::abs (threshold);
    auto c = (t - (t / q - 1.0f)) * 0.5f;
    if (c <= 1.0f)
        c = 0.0f;

    const auto cut = juce::jmin (60.0f, (float) ((double) c * 0.55));
    return cut * attackFactor * timeFactor * mix * 1.0864407f;
}
