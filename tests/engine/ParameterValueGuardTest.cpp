#include "engine/BaseAudioProcessor.h"
#include "support/TestSeed.h"
#include "support/UnusableValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Every way a value reaches a parameter ends in its setValue: a NaN keeps the
// value it has, anything outside 0..1 is limited to the range's end, and
// whoever listens to the parameter is left with the value that stands.

namespace
{
/** What a control's attachment does: keep the last value it was told. */
struct LastToldValue : juce::AudioProcessorParameter::Listener
{
    float value = -123.0f;
    void parameterValueChanged (int, float newValue) override { value = newValue; }
    void parameterGestureChanged (int, bool) override {}
};

/** The parameter's value as the audio code reads it, through its typed pointer. */
float plainValue (juce::AudioProcessorParameter& p)
{
    if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (&p))
        return f->get();
    if (auto* c = dynamic_cast<juce::AudioParameterChoice*> (&p))
        return (float) c->getIndex();
    if (auto* b = dynamic_cast<juce::AudioParameterBool*> (&p))
        return b->get() ? 1.0f : 0.0f;
    ADD_FAILURE() << "unexpected parameter type";
    return 0.0f;
}
} // namespace

TEST (ParameterValueGuard, UnusableValuesKeepOrLimitEveryParameter)
{
    const auto seed = testSeed();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random rng (seed);

    BaseAudioProcessor p;
    ASSERT_EQ (p.getParameters().size(), 63);

    for (auto* param : p.getParameters())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*param);
        LastToldValue control;
        param->addListener (&control);

        for (const auto& c : unusableNormalisedValues())
        {
            SCOPED_TRACE ((ranged.paramID + ", " + c.name).toStdString());

            // From somewhere inside the range, so that both ends are a change.
            param->setValueNotifyingHost (0.1f + 0.8f * rng.nextFloat());
            const auto before = param->getValue();
            const auto expected = std::isnan (c.kept) ? before : ranged.convertTo0to1 (ranged.convertFrom0to1 (c.kept));

            param->setValueNotifyingHost (c.sent);

            EXPECT_EQ (param->getValue(), expected);
            EXPECT_TRUE (std::isfinite (plainValue (*param)));
            EXPECT_EQ (control.value, param->getValue());
            EXPECT_EQ (*p.parameters.getRawParameterValue (ranged.paramID), ranged.convertFrom0to1 (expected));
        }

        param->removeListener (&control);
    }
}

TEST (ParameterValueGuard, UsableValuesAreStoredAsTheFrameworkStoresThem)
{
    // Inside 0..1 nothing changes: a toggle keeps the very value it was given
    // (a saved 0.65 comes back as 0.65), a float snaps as its range says.
    BaseAudioProcessor p;

    for (auto* param : p.getParameters())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*param);
        SCOPED_TRACE (ranged.paramID.toStdString());

        for (const auto value : { 0.0f, 0.65f, 0.3f, 1.0f, std::numeric_limits<float>::denorm_min() })
        {
            param->setValueNotifyingHost (value);
            const auto expected = dynamic_cast<juce::AudioParameterBool*> (param) != nullptr
                                      ? value
                                      : ranged.convertTo0to1 (ranged.convertFrom0to1 (value));
            EXPECT_EQ (param->getValue(), expected) << value;
        }
    }
}
