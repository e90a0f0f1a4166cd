#include "BaseAudioProcessorEditor.h"
#include "ui/LevelMeasurement.h"

// The 33 ms metering tick: drains the level queues, runs the levels through the
// processor's meter smoothers and feeds the meters, needles, make-up knobs and
// band display. The order matters: gain reductions are copied before the band
// updates reset a bypassed band's value.
void BaseAudioProcessorEditor::timerCallback()
{
    auto& p = baseProcessor;

    p.levelQueues[0].pull (inputLevelBuffer);
    for (int b = 0; b < 3; ++b)
        p.levelQueues[(size_t) (2 + b)].pull (bandLevelBuffers[b]);
    for (int b = 0; b < 3; ++b)
        p.levelQueues[(size_t) (5 + b)].pull (sideChainLevelBuffers[b]);
    p.levelQueues[1].pull (outputLevelBuffer);

    const auto in = LevelMeasurement::stereoLevelsDb (inputLevelBuffer);
    const auto out = LevelMeasurement::stereoLevelsDb (outputLevelBuffer);
    float band[3], side[3];
    for (int b = 0; b < 3; ++b)
    {
        band[b] = LevelMeasurement::bufferLevelDb (bandLevelBuffers[b]);
        side[b] = LevelMeasurement::bufferLevelDb (sideChainLevelBuffers[b]);
    }

    // Copied before the band updates below reset a bypassed band's value, so the
    // needle shows the old reduction for one more tick.
    for (int b = 0; b < 3; ++b)
        gainReductionValues[b] = p.compressors[(size_t) b].gainComputer.gainReduction.load();

    // A host may prepare the processor on another thread while this tick runs;
    // the preparation lock keeps the smoothers whole (the audio thread never takes it).
    const juce::ScopedLock preparing (p.preparationLock);
    auto& s = p.meterSmoothers;
    p.updateInputMeter (s[6], in.left);
    p.updateInputMeter (s[7], in.right);
    p.updateLowBandMeter (s[3], band[0]);
    p.updateMidBandMeter (s[4], band[1]);
    p.updateHighBandMeter (s[5], band[2]);
    p.updateLowBandMeter (s[0], side[0]);
    p.updateMidBandMeter (s[1], side[1]);
    p.updateHighBandMeter (s[2], side[2]);
    p.updateOutputMeter (s[8], out.left);
    p.updateOutputMeter (s[9], out.right);

    float v[10];
    for (size_t i = 0; i < 10; ++i)
        v[i] = s[i].getCurrentValue();

    inputMeter.setLevels (v[6], v[7]);
    outputMeter.setLevels (v[8], v[9]);

    const auto panels = bandsInOrder();
    for (int b = 0; b < 3; ++b)
        panels[b]->setMeterLevel (v[3 + b]);

    for (int b = 0; b < 3; ++b)
    {
        const bool listensToSideChain = p.compressors[(size_t) b].sidechainParam->get();
        frequencyVisualizer.bandLevels[b] = listensToSideChain ? v[b] : v[3 + b];
        frequencyVisualizer.repaint();
    }

    for (int b = 0; b < 3; ++b)
    {
        auto& compressor = p.compressors[(size_t) b];
        if (! compressor.isBypassed.load (std::memory_order_relaxed))
        {
            panels[b]->autoMakeupDb = compressor.computeAutoMakeup();
            panels[b]->outputSlider.repaint();
        }
    }

    for (int b = 0; b < 3; ++b)
        panels[b]->vuMeter.needle.reductionLevel = gainReductionValues[b];

    for (int b = 0; b < 3; ++b)
        frequencyVisualizer.thresholds[b] = (float) panels[b]->thresholdSlider.getValue();

    for (auto* panel : panels)
        panel->levelReadout.repaint();
}
