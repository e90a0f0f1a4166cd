#include "BaseAudioProcessor.h"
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
    int versionHint = 0;

    juce::ParameterID nextId (int key)
    {
        return { ParamNames().at (key), ++versionHint };
    }

    void addFloat (int key, float minimum, float maximum, float defaultValue)
    {
        auto id = nextId (key);
        layout.add (std::make_unique<juce::AudioParameterFloat> (id, id.getParamID(), minimum, maximum, defaultValue));
    }

    void addFloat (int key, juce::NormalisableRange<float> range, float defaultValue)
    {
        auto id = nextId (key);
        layout.add (std::make_unique<juce::AudioParameterFloat> (id, id.getParamID(), range, defaultValue));
    }

    void addChoice (int key, const juce::StringArray& entries, int defaultIndex)
    {
        auto id = nextId (key);
        layout.add (std::make_unique<juce::AudioParameterChoice> (id, id.getParamID(), entries, defaultIndex));
    }

    void addBool (int key, bool defaultValue)
    {
        auto id = nextId (key);
        layout.add (std::make_unique<juce::AudioParameterBool> (id, id.getParamID(), defaultValue));
    }

    // One parameter per band, low, mid, high, with keys ascending.
    template <typename AddOne>
    void forEachBand (int firstKey, AddOne&& addOne)
    {
        for (int band = 0; band < 3; ++band)
            addOne (firstKey + band);
    }
};

/** Entry texts are the numbers in JUCE's shortest decimal form ("1.5", "2",
    "9999"); the audio code turns the chosen text back into a number. */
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
    juce::NormalisableRange<float> range (start, end, 1.0f);
    range.skew = (float) (std::log (0.5) / std::log ((centre - start) / (end - start)));
    range.symmetricSkew = false;
    return range;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout BaseAudioProcessor::createParameterLayout()
{
    const auto ratios = numberList ({ 1.5, 2.0, 3.0, 4.0, 6.0 });
    const auto attacks = numberList ({ 1.0, 2.5, 5.0, 10.0, 25.0, 9999.0 });
    const auto releases = numberList ({ 80.0, 150.0, 250.0, 500.0, 1000.0, 9999.0 });
    const auto syncChoices = numberList ({ 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 });

    LayoutBuilder b;
    b.addFloat (0, crossoverRange (20.0f, 20000.0f, 200.0f), 500.0f);
    b.addFloat (1, crossoverRange (22.0f, 20000.0f, 5000.0f), 2000.0f);
    b.addFloat (66, -12.0f, 12.0f, 0.0f);

    b.forEachBand (2, [&] (int key)
                   { b.addFloat (key, -60.0f, 0.0f, 0.0f); });
    b.forEachBand (5, [&] (int key)
                   { b.addChoice (key, ratios, 1); });
    b.forEachBand (8, [&] (int key)
                   { b.addChoice (key, attacks, 2); });
    b.forEachBand (11, [&] (int key)
                   { b.addChoice (key, releases, 5); });
    b.forEachBand (59, [&] (int key)
                   { b.addBool (key, false); });
    b.forEachBand (62, [&] (int key)
                   { b.addFloat (key, 0.0f, 12.0f, 0.0f); });
    b.forEachBand (17, [&] (int key)
                   { b.addFloat (key, 0.0f, 1.0f, 1.0f); });
    b.forEachBand (26, [&] (int key)
                   { b.addBool (key, false); });
    b.forEachBand (29, [&] (int key)
                   { b.addBool (key, false); });
    b.forEachBand (32, [&] (int key)
                   { b.addBool (key, false); });
    b.forEachBand (44, [&] (int key)
                   { b.addBool (key, false); });
    b.forEachBand (47, [&] (int key)
                   { b.addChoice (key, syncChoices, 4); });
    b.forEachBand (41, [&] (int key)
                   { b.addBool (key, false); });
    b.forEachBand (50, [&] (int key)
                   { b.addBool (key, false); });
    b.forEachBand (53, [&] (int key)
                   { b.addBool (key, true); });
    b.forEachBand (56, [&] (int key)
                   { b.addBool (key, false); });
    b.forEachBand (20, [&] (int key)
                   { b.addFloat (key, 0.0f, 24.0f, 0.0f); });
    b.forEachBand (23, [&] (int key)
                   { b.addFloat (key, 0.0f, 24.0f, 0.0f); });

    b.addFloat (65, -12.0f, 12.0f, 0.0f);
    b.addBool (67, false);
    b.addBool (68, false);
    b.addBool (69, true);
    b.addBool (70, false);
    b.addBool (71, false);

    return std::move (b.layout);
}
