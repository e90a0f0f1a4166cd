#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The numbers behind a list parameter's entry texts ("1.5", "2", ...).

    The audio code reads a list parameter as the number its chosen entry spells.
    The texts never change, so they are parsed once, on the first read after the
    parameter is attached, instead of on every block; the parse itself neither
    allocates nor locks, so the first read is audio-thread safe as well.
*/
class ChoiceNumbers
{
public:
    float valueOf (const juce::AudioParameterChoice& parameter) noexcept
    {
        if (&parameter != source)
            parse (parameter);

        const auto index = parameter.getIndex();

        if (juce::isPositiveAndBelow (index, count))
            return values[(size_t) index];

        return parameter.choices[index].getFloatValue();
    }

private:
    void parse (const juce::AudioParameterChoice& parameter) noexcept
    {
        source = &parameter;
        count = juce::jmin (parameter.choices.size(), (int) values.size());

        for (int i = 0; i < count; ++i)
            values[(size_t) i] = parameter.choices[i].getFloatValue();
    }

    const juce::AudioParameterChoice* source = nullptr;
    std::array<float, 16> values {};
    int count = 0;
};
