/*
 * Builds the processor's parameter layout. Each parameter takes its id text from ParamNames() by
 * key, uses that text as its display name too, and gets a version hint counting up from 1 in
 * creation order. Band parameters are added as low, mid and high in a row. Choice parameters list
 * numbers as text, and the two crossover frequencies use a skewed range so each chosen centre sits
 * at mid-travel.
 */
#include "AutoTimeEntry.h"
#include "BaseAudioProcessor.h"
#include "GuardedParameter.h"
#include "ParamKeys.h"
#include "ParamNames.h"

#include <cmath>
#include <memory>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

/** Builds the layout in creation order; the version hint is the position. */
struct LayoutBuilder
{
    Layout layout;
    // The hint of the latest id; the first parameter gets 1. Since the hint is the position,
    // adding a parameter anywhere but at the end shifts the hint of every parameter after it.
    int versionHint = 0;

    juce::ParameterID nextId (ParamKey::Key key)
    {
        // at throws for a key the table lacks, so a missing entry fails while the layout is built.
        return { ParamNames().at (key), ++versionHint };
    }

    void addFloat (ParamKey::Key key, float minimum, float maximum, float defaultValue)
    {
        auto id = nextId (key);
        layout.add (std::make_unique<GuardedParameter<juce::AudioParameterFloat>> (id, id.getParamID(), minimum, maximum, defaultValue));
    }

    void addFloat (ParamKey::Key key, juce::NormalisableRange<float> range, float defaultValue)
    {
        auto id = nextId (key);
        layout.add (std::make_unique<GuardedParameter<juce::AudioParameterFloat>> (id, id.getParamID(), range, defaultValue));
    }

    void addChoice (ParamKey::Key key, const juce::StringArray& entries, int defaultIndex)
    {
        auto id = nextId (key);
        layout.add (std::make_unique<GuardedParameter<juce::AudioParameterChoice>> (id, id.getParamID(), entries, defaultIndex));
    }

    void addBool (ParamKey::Key key, bool defaultValue)
    {
        auto id = nextId (key);
        layout.add (std::make_unique<GuardedParameter<juce::AudioParameterBool>> (id, id.getParamID(), defaultValue));
    }

    // One parameter per band, low, mid, high, with keys ascending.
    void addBandFloats (BandParam parameter, float minimum, float maximum, float defaultValue)
    {
        // bandKey adds the band index to the low key, so threshold gives keys 2, 3 and 4.
        for (int band = 0; band < BaseAudioProcessor::numBands; ++band)
            addFloat (bandKey (parameter, band), minimum, maximum, defaultValue);
    }

    void addBandChoices (BandParam parameter, const juce::StringArray& entries, int defaultIndex)
    {
        for (int band = 0; band < BaseAudioProcessor::numBands; ++band)
            addChoice (bandKey (parameter, band), entries, defaultIndex);
    }

    void addBandBools (BandParam parameter, bool defaultValue)
    {
        for (int band = 0; band < BaseAudioProcessor::numBands; ++band)
            addBool (bandKey (parameter, band), defaultValue);
    }
};

/** Entry texts are the numbers in JUCE's shortest decimal form ("1.5", "2");
    the audio code turns the chosen text back into a number. */
juce::StringArray numberList (std::initializer_list<double> numbers)
{
    juce::StringArray texts;
    for (auto n : numbers)
        texts.add (juce::String (n, 0));
    return texts;
}

/** A crossover range whose given centre sits at normalised 0.5. */
juce::NormalisableRange<float> crossoverRange (float start, float end, float centre)
{
    // An interval of 1 keeps the crossovers on whole hertz.
    juce::NormalisableRange<float> range (start, end, 1.0f);
    // The range maps p to start + (end - start) * p^(1/skew), so this skew puts the centre at p =
    // 0.5. For 20 to 20000 Hz with centre 200: fraction 180 / 19980 ≈ 0.0090 and skew ≈ 0.147.
    // Keeping start < centre < end keeps the skew positive and finite.
    range.skew = (float) (std::log (0.5) / std::log ((centre - start) / (end - start)));
    range.symmetricSkew = false;
    return range;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout BaseAudioProcessor::createParameterLayout()
{
    const auto ratios = numberList ({ 1.5, 2.0, 3.0, 4.0, 6.0 });
    // The last attack and release entries are the text of AutoTimeEntry::number.
    const auto attacks = numberList ({ 1.0, 2.5, 5.0, 10.0, 25.0, AutoTimeEntry::number });
    const auto releases = numberList ({ 80.0, 150.0, 250.0, 500.0, 1000.0, AutoTimeEntry::number });
    const auto syncChoices = numberList ({ 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 });

    LayoutBuilder b;
    // Creation order, not key order, sets the hints: masterIn, key 66, is made third.
    b.addFloat (ParamKey::lowMidCrossover, crossoverRange (20.0f, 20000.0f, 200.0f), 500.0f);
    b.addFloat (ParamKey::midHighCrossover, crossoverRange (22.0f, 20000.0f, 5000.0f), 2000.0f);
    b.addFloat (ParamKey::masterIn, -12.0f, 12.0f, 0.0f);

    b.addBandFloats (BandParam::threshold, -60.0f, 0.0f, 0.0f);
    // Default indices count from 0: ratio 1 is "2", attack 2 is "5", release 5 is the automatic
    // entry and sync choice 4 is "8".
    b.addBandChoices (BandParam::ratio, ratios, 1);
    b.addBandChoices (BandParam::attack, attacks, 2);
    b.addBandChoices (BandParam::release, releases, 5);
    b.addBandBools (BandParam::shouldOverdrive, false);
    b.addBandFloats (BandParam::drive, 0.0f, 12.0f, 0.0f);
    b.addBandFloats (BandParam::mix, 0.0f, 1.0f, 1.0f);
    b.addBandBools (BandParam::bypass, false);
    b.addBandBools (BandParam::solo, false);
    b.addBandBools (BandParam::autoMakeup, false);
    b.addBandBools (BandParam::syncRelease, false);
    b.addBandChoices (BandParam::syncChoices, syncChoices, 4);
    b.addBandBools (BandParam::sidechain, false);
    b.addBandBools (BandParam::oversampling, false);
    b.addBandBools (BandParam::os4x, true);
    b.addBandBools (BandParam::os8x, false);
    b.addBandFloats (BandParam::output, 0.0f, 24.0f, 0.0f);
    b.addBandFloats (BandParam::output2, 0.0f, 24.0f, 0.0f);

    b.addFloat (ParamKey::masterOut, -12.0f, 12.0f, 0.0f);
    b.addBool (ParamKey::autoMakeupMaster, false);
    b.addBool (ParamKey::oversamplingMaster, false);
    b.addBool (ParamKey::os4xMaster, true);
    b.addBool (ParamKey::os8xMaster, false);
    b.addBool (ParamKey::masterBypass, false);

    return std::move (b.layout);
}
