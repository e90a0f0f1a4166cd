#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The band display: the spectrum from 20 Hz to 20 kHz split by the two
    crossover lines, each band's level as a translucent area and its threshold
    as a coloured line, on a level axis from -60 dB (bottom) to +6 dB (top).

    It only draws. The editor writes the levels, thresholds and crossover
    frequencies straight into the public members and calls refresh(), which
    repaints what changed and stores the five lines as shown, the editor's
    drag targets. Painting draws the members and changes nothing.
    */
class FrequencyVisualizer : public juce::Component
{
public:
    FrequencyVisualizer();
    ~FrequencyVisualizer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Repaints what changed in the members since the last refresh: a band's
        rows between its old and new level or threshold, everything when a
        crossover moved or the size changed, or nothing; and stores the lines. */
    void refresh();

    //==============================================================================
    // Mappings between values and display pixels, shared with the editor's drag
    // handling. w and h are the display's width and height.

    /** y of a level in dB: -60 on the bottom edge, +6 on the top edge. */
    static float levelToY (float db, int h);
    /** x at which the low crossover line is drawn for a frequency in Hz. */
    static float lowCrossoverToX (float frequency, int w);
    /** x at which the high crossover line is drawn for a frequency in Hz. */
    static float highCrossoverToX (float frequency, int w);
    /** x at which a frequency label is centred (uses the full width). */
    static float labelFrequencyToX (float frequency, int w);

    /** Frequency a low crossover drag to x asks for. Deliberately not the
        inverse of lowCrossoverToX: a grabbed line jumps a little on its first
        drag event, which users of the display are used to. */
    static float lowCrossoverDragFrequency (float x, int w);
    /** Frequency a high crossover drag to x asks for (x / (w - 4)). */
    static float highCrossoverDragFrequency (float x, int w);
    /** Threshold in dB a threshold drag to y asks for: 0 dB at y = h / 10,
        -60 dB on the bottom edge; not clamped (the slider clamps). */
    static float thresholdDragLevel (float y, int h);

    //==============================================================================
    juce::Line<float> lowCrossoverLine;
    juce::Line<float> highCrossoverLine;
    juce::Line<float> lowThresholdLine;
    juce::Line<float> midThresholdLine;
    juce::Line<float> highThresholdLine;

    float bandLevels[3] = { 0.0f, 0.0f, 0.0f };
    float thresholds[3] = { 0.0f, 0.0f, 0.0f };
    float lowCrossoverFrequency = 0.0f;
    float highCrossoverFrequency = 0.0f;

    /** The ends of the frequency axis, ln 20 and ln 20000. The mappings
        above draw with the same two values; they are fixed, so the drawing
        and the editor's drag handling can never disagree about the axis. */
    const float minLogFrequency;
    const float maxLogFrequency;
    juce::Colour bandColours[3];

    /** Set with the size: black at the top, through black at 0.3, to a dark
        grey at the bottom. */
    juce::ColourGradient backgroundGradient;

private:
    struct Lines
    {
        juce::Line<float> lowCrossover, highCrossover, lowThreshold, midThreshold, highThreshold;
    };

    /** The five lines for the members' values at the current size. */
    Lines linesFor() const;

    struct Shown
    {
        float levels[3] {};
        float thresholds[3] {};
        float lowCrossover = 0.0f, highCrossover = 0.0f;
        juce::Rectangle<int> bounds;
    };

    Shown current() const;

    Shown shown;
    bool everRefreshed = false;

    void drawBandLevels (juce::Graphics& g, float xLow, float xHigh);
    void drawThresholdLines (juce::Graphics& g, const Lines& lines);
    void drawFrequencyLabels (juce::Graphics& g);
    void drawLevelLabels (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyVisualizer)
};
