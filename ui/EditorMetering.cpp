#include "BaseAudioProcessorEditor.h"
#include "engine/FloatEquality.h"
#include "ui/LevelMeasurement.h"

// The 33 ms metering tick: drains the level queues, runs the levels through the
// processor's meter smoothers and feeds the meters, needles, make-up knobs and
// band display. The order matters: gain reductions are copied before the band
// updates reset a bypassed band's value.
void BaseAudioProcessorEditor::timerCallback()
{
    auto& p = baseProcessor;

    // Each block is metered from the peaks its queue took as it was written;
    // the samples stay where they are. The levels stand until a queue
    // delivers again.
    p.levelQueues[LevelQueueSlot::input].read ([this] (const auto&, const BlockPeaks& peaks)
                                               { inputLevels = LevelMeasurement::stereoLevelsDb (peaks); });
    for (size_t b = 0; b < 3; ++b)
        p.levelQueues[LevelQueueSlot::band ((int) b)].read ([this, b] (const auto&, const BlockPeaks& peaks)
                                                            { bandLevels[b] = LevelMeasurement::bufferLevelDb (peaks); });
    for (size_t b = 0; b < 3; ++b)
        p.levelQueues[LevelQueueSlot::sideChainBand ((int) b)].read ([this, b] (const auto&, const BlockPeaks& peaks)
                                                                     { sideChainLevels[b] = LevelMeasurement::bufferLevelDb (peaks); });
    p.levelQueues[LevelQueueSlot::output].read ([this] (const auto&, const BlockPeaks& peaks)
                                                { outputLevels = LevelMeasurement::stereoLevelsDb (peaks); });

    // Copied before the band updates below reset a bypassed band's value, so the
    // needle shows the old reduction for one more tick.
    for (int b = 0; b < 3; ++b)
        gainReductionValues[(size_t) b] = p.compressors[(size_t) b].gainComputer.gainReduction.load();

    // A host may prepare the processor on another thread while this tick runs;
    // the preparation lock keeps the smoothers whole (the audio thread never takes it).
    const juce::ScopedLock preparing (p.preparationLock);
    auto& s = p.meterSmoothers;
    p.updateInputMeter (s[MeterSlot::inputLeft], inputLevels.left);
    p.updateInputMeter (s[MeterSlot::inputRight], inputLevels.right);
    p.updateLowBandMeter (s[MeterSlot::lowBand], bandLevels[0]);
    p.updateMidBandMeter (s[MeterSlot::midBand], bandLevels[1]);
    p.updateHighBandMeter (s[MeterSlot::highBand], bandLevels[2]);
    p.updateLowBandMeter (s[MeterSlot::sideChainLow], sideChainLevels[0]);
    p.updateMidBandMeter (s[MeterSlot::sideChainMid], sideChainLevels[1]);
    p.updateHighBandMeter (s[MeterSlot::sideChainHigh], sideChainLevels[2]);
    p.updateOutputMeter (s[MeterSlot::outputLeft], outputLevels.left);
    p.updateOutputMeter (s[MeterSlot::outputRight], outputLevels.right);

    float v[MeterSlot::count];
    for (size_t i = 0; i < MeterSlot::count; ++i)
        v[i] = s[i].getCurrentValue();

    inputMeter.setLevels (v[MeterSlot::inputLeft], v[MeterSlot::inputRight]);
    outputMeter.setLevels (v[MeterSlot::outputLeft], v[MeterSlot::outputRight]);

    const auto panels = bandsInOrder();
    for (int b = 0; b < 3; ++b)
        panels[(size_t) b]->setMeterLevel (v[MeterSlot::band (b)]);

    for (int b = 0; b < 3; ++b)
    {
        const bool listensToSideChain = p.compressors[(size_t) b].sidechainParam->get();
        frequencyVisualizer.bandLevels[b] = listensToSideChain ? v[MeterSlot::sideChainBand (b)] : v[MeterSlot::band (b)];
    }

    for (int b = 0; b < 3; ++b)
    {
        auto& compressor = p.compressors[(size_t) b];
        if (! compressor.isBypassed.load (std::memory_order_relaxed))
            panels[(size_t) b]->autoMakeupDb = compressor.computeAutoMakeup();
    }

    // A bypassed band's knob keeps showing its last estimate.
    for (auto* panel : panels)
        panel->followAutoMakeup();

    for (int b = 0; b < 3; ++b)
        panels[(size_t) b]->vuMeter.needle.reductionLevel = gainReductionValues[(size_t) b]; // shown at the needle's own tick

    for (int b = 0; b < 3; ++b)
        frequencyVisualizer.thresholds[b] = (float) panels[(size_t) b]->thresholdSlider.getValue();

    // Crossovers that may have moved (a drag, a slider value still on its way
    // to its parameter, a host's automation) are put in order once the queued
    // messages are through; otherwise the band display refreshes now, which
    // spares the message thread a second wake-up every tick.
    if (crossoversMayHaveMoved())
        crossoverUpdate.triggerAsyncUpdate();
    else
        frequencyVisualizer.refresh();
}

void BaseAudioProcessorEditor::stopTicking()
{
    metering.stop();
}

void BaseAudioProcessorEditor::meteringTick()
{
    // Every 33 ms give or take a frame (DisplayPacedClock): the display wakes
    // the message thread for its frames anyway; a clock of the editor's own
    // would wake it thirty more times a second, which is most of what an
    // editor that shows nothing new costs.
    timerCallback();

    for (auto* clock : widgetClocks)
        clock->timerCallback();
}

bool BaseAudioProcessorEditor::crossoversMayHaveMoved() const
{
    const auto low = baseProcessor.lowMidCrossoverParam->get();
    const auto high = baseProcessor.midHighCrossoverParam->get();

    return draggingLowCrossover || draggingHighCrossover || crossoverUpdate.isUpdatePending()
           || ! exactlyEqual (low, frequencyVisualizer.lowCrossoverFrequency) || ! exactlyEqual (high, frequencyVisualizer.highCrossoverFrequency)
           || ! exactlyEqual ((float) lowCrossoverSlider.getValue(), low) || ! exactlyEqual ((float) highCrossoverSlider.getValue(), high);
}
