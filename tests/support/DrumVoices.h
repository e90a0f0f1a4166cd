#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** The drum voices of the editor tests' seeded loops at 120 beats per minute,
    one sample at a time: a kick with a falling pitch on beats 1 and 3, a
    noise snare on 2 and 4 and a differenced-noise hi-hat on every eighth. The
    caller draws the sample's noise, so each loop keeps its own order of draws
    (and with it the signal its recorded results belong to). */
struct DrumVoices
{
    float kick = 0.0f, snare = 0.0f, hat = 0.0f;

    /** The voices at `sample`, with `noise` in [-1, 1) drawn for it. */
    void step (juce::int64 sample, float noise, double sampleRate)
    {
        const auto eighthLength = (juce::int64) (sampleRate / 4);
        const auto eighth = (int) (sample / eighthLength);
        const auto t = (double) (sample % eighthLength) / sampleRate;
        eighthStep = eighth % 8;

        kick = 0.0f;
        snare = 0.0f;

        if (eighthStep == 0 || eighthStep == 4)
        {
            // A falling pitch, from 120 Hz down towards 50 Hz.
            kickPhase += juce::MathConstants<double>::twoPi * (50.0 + 70.0 * std::exp (-t / 0.03)) / sampleRate;
            kick = 0.6f * (float) (std::exp (-t / 0.15) * std::sin (kickPhase));
        }
        else
            kickPhase = 0.0;

        if (eighthStep == 2 || eighthStep == 6)
            snare = (float) (std::exp (-t / 0.07) * (0.3 * noise + 0.25 * std::sin (juce::MathConstants<double>::twoPi * 185.0 * t)));

        // Differenced noise keeps only the top of the spectrum.
        hat = (float) (0.3 * std::exp (-t / 0.02)) * (noise - lastNoise);
        lastNoise = noise;
        timeInEighth = t;
    }

    /** Which eighth of the bar (0-7) and how far into it (s) the last step was. */
    int eighthStep = 0;
    double timeInEighth = 0.0;

private:
    double kickPhase = 0.0;
    float lastNoise = 0.0f;
};
