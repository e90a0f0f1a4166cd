#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The swinging gain-reduction needle of a band: 0 dB points right, -20 dB
    points left. Draws a drop shadow, a faint held-peak needle and the needle.

    Its own 33 ms timer moves the held peak and repaints the strip the three
    needles sweep when what it shows changed; a tick that changes nothing
    repaints nothing. */
class MeterNeedle : public juce::Component,
                    public juce::Timer
{
public:
    MeterNeedle();
    ~MeterNeedle() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** Needle angle in radians from vertical (positive to the right) for a
        reduction in dB; 0 dB gives 0.65, -20 dB gives -0.62831855. */
    static float angleFor (float db);
    /** Tip of the needle for a reduction in dB within needleBounds. */
    juce::Point<float> tipFor (float db) const;
    /** Pivot of all needles: 50 pixels below the bottom edge. */
    juce::Point<float> getPivot() const;
    /** Offset of the shadow's tip from the needle's tip for a reduction in dB. */
    static juce::Point<float> shadowOffsetFor (float db);

    float peakReduction = 0.0f;
    int peakHoldCount = 0;
    juce::Rectangle<int> needleBounds;
    juce::Colour needleColour;
    float reductionLevel = 0.0f;

    /** Repaints the strip between the needles as last shown and as they are
        now, or nothing when they are the same. */
    void refresh();

    /** The area the three needles cover for a reduction and a held peak. */
    juce::Rectangle<int> areaFor (float reduction, float peak) const;

private:
    struct Shown
    {
        float reduction = 0.0f, peak = 0.0f;
        juce::Colour colour;
        juce::Rectangle<int> bounds;
    };

    Shown current() const;
    Shown shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterNeedle)
};
