/*
 * Frames two level bars with a dB scale between them and a peak read-out above each. Levels come
 * in through setLevels, while each bar's timer moves its own peak and calls back through
 * onPeakChanged. Both paths end in refreshReadouts, which compares the bars' peaks with
 * shownLeftPeak and shownRightPeak, the peaks last painted, to choose how much to repaint. Paint
 * and resized compute the same body geometry, paint in floats and resized in integers.
 */
#include "Meter.h"
#include "engine/FloatEquality.h"
#include "ui/lookandfeel/Palette.h"

namespace Gui
{
Meter::Meter()
{
    // The reduction bar is part of the meter's make-up but gets no bounds
    // here, so it stays invisible at zero size.
    addAndMakeVisible (reductionMeter);
    addAndMakeVisible (leftBar);
    addAndMakeVisible (rightBar);

    // Starting from the bars' own peaks means the first refresh with no peak movement repaints
    // nothing.
    shownLeftPeak = leftBar.peakLevel;
    shownRightPeak = rightBar.peakLevel;

    // The bars' own timers move their peaks, which the read-outs show.
    leftBar.onPeakChanged = [this]
    { refreshReadouts(); };
    rightBar.onPeakChanged = [this]
    { refreshReadouts(); };
}

Meter::~Meter() = default;

void Meter::setLevels (float leftDb, float rightDb)
{
    leftBar.level = leftDb;
    leftBar.refresh();
    rightBar.level = rightDb;
    rightBar.refresh();
    refreshReadouts();
}

void Meter::refreshReadouts()
{
    // The texts and the clipping state follow from the two peaks alone, and
    // formatting the texts is most of what an idle tick would cost here.
    if (exactlyEqual (leftBar.peakLevel, shownLeftPeak) && exactlyEqual (rightBar.peakLevel, shownRightPeak))
        return;

    // This compares clipping now with clipping as last shown; a change alters the scale's
    // gradient, so the whole meter repaints.
    if (isClipping() != clips (shownLeftPeak, shownRightPeak))
        repaint();
    else if (readoutKey (leftBar.peakLevel) != readoutKey (shownLeftPeak)
             || readoutKey (rightBar.peakLevel) != readoutKey (shownRightPeak))
    {
        // The read-outs sit in the body's header, above both bars.
        const auto h = (float) getHeight();
        // This mirrors paint's header geometry, where the read-outs start at y0 + 4. For example,
        // h = 460 gives y0 = 10, rh = 440 and header height 24.44, so rows 0 to 37 repaint.
        const float y0 = h / 46.0f;
        const float rh = juce::jmax (0.0f, h - 2.0f * y0);
        const float headerHeight = juce::jmin (rh, rh / 18.0f);
        repaint (0, 0, getWidth(), (int) std::ceil (y0 + 4.0f + juce::jmax (0.0f, headerHeight - 4.0f)) + 3);
    }

    // These are updated only after the comparisons, so the next call measures against what this
    // one left on screen.
    shownLeftPeak = leftBar.peakLevel;
    shownRightPeak = rightBar.peakLevel;
}

void Meter::setBarColour (juce::Colour c)
{
    barColour = c;
    leftBar.barColour = c;
    leftBar.repaint();
    rightBar.barColour = c;
    rightBar.repaint();
}

bool Meter::isClipping() const
{
    return clips (leftBar.peakLevel, rightBar.peakLevel);
}

// Strictly above zero, so a peak of exactly 0 dB does not count as clipping.
bool Meter::clips (float leftPeakDb, float rightPeakDb)
{
    return leftPeakDb > 0.0f || rightPeakDb > 0.0f;
}

int Meter::readoutKey (float peakDb)
{
    if (peakDb > 0.0f)
        return clipKey;

    if (peakDb <= -60.0f)
        return silenceKey;

    if (peakDb > -60.0f)
        return (int) peakDb; // whole decibels, -59 to 0

    return noTextKey; // NaN
}

juce::String Meter::peakReadoutText (float peakDb)
{
    switch (const auto key = readoutKey (peakDb))
    {
        case clipKey:
            return "Clip";
        case silenceKey:
            return "inf";
        case noTextKey:
            return {};
        default:
            return juce::String (key);
    }
}

void Meter::drawPeakReadout (juce::Graphics& g, juce::Rectangle<float> area, float peakDb)
{
    g.setFont (area.getHeight() * 0.5f);
    g.setColour (textColour);

    if (peakDb > 0.0f)
    {
        // A clipping peak overrides the height-based font with a fixed 8-point red one.
        g.setFont (8.0f);
        g.setColour (Palette::red().brighter (0.5f));
    }

    g.drawText (peakReadoutText (peakDb), area, juce::Justification::centredTop, true);
}

void Meter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The body is inset by a quarter of the width on each side and h / 46 top and bottom; for
    // example, w = 80 gives x0 = 20 and rw = 40.
    const float x0 = w * 0.25f;
    const float y0 = h / 46.0f;
    const float rw = juce::jmax (0.0f, w - 2.0f * (w * 0.25f));
    const float rh = juce::jmax (0.0f, h - 2.0f * (h / 46.0f));
    const juce::Rectangle<float> body (x0, y0, rw, rh);
    const float corner = rw / 17.0f;

    g.setColour (backgroundColour.brighter (0.3f));
    g.drawRoundedRectangle (body, corner, corner);
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (body, corner);

    // While either side clips, the scale glows red from its lower end.
    const bool clipping = isClipping();
    juce::ColourGradient scaleGradient (backgroundColour.darker (0.1f),
                                        x0 + rw,
                                        y0,
                                        clipping ? Palette::indianred().brighter (0.1f) : backgroundColour.brighter (0.1f),
                                        x0,
                                        y0 + rh,
                                        false);
    // When clipping, the black stop moves to 0.8, leaving only the last fifth towards the
    // lower-left corner to blend into red.
    scaleGradient.addColour (clipping ? 0.8 : 0.5, Palette::black());

    const float headerHeight = juce::jmin (rh, rh / 18.0f);
    const auto readoutWidth = (float) ((double) rw / 2.5);
    const float readoutHeight = juce::jmax (0.0f, headerHeight - 4.0f);
    drawPeakReadout (g, { x0, y0 + 4.0f, readoutWidth, readoutHeight }, leftBar.peakLevel);
    drawPeakReadout (g, { x0 + rw - readoutWidth, y0 + 4.0f, readoutWidth, readoutHeight }, rightBar.peakLevel);

    const auto stripInset = (float) ((double) rw / 3.33);
    const float stripGap = rh / 92.0f;
    const juce::Rectangle<float> strip (x0 + stripInset,
                                        y0 + headerHeight + stripGap,
                                        juce::jmax (0.0f, rw - 2.0f * stripInset),
                                        juce::jmax (0.0f, rh - headerHeight - 2.0f * stripGap));
    g.setGradientFill (scaleGradient);
    g.fillRect (strip);

    for (int n = -60; n <= 0; n += 10)
    {
        // -60 dB lands on the body's bottom edge and 0 dB on the header's bottom edge; each label
        // is centred on a one-pixel-high row at that y.
        const float y = (y0 + rh) - (float) (n + 60) * (rh - headerHeight) / 60.0f;
        g.setFont ((float) ((double) rw / 4.5));
        g.setColour (textColour);

        // The ends of the scale are plain: the bars themselves mark them.
        if (n > -60 && n < 0)
            g.drawText (juce::String (n), juce::Rectangle<int> ((int) (strip.getX() - 1.0f), (int) y, (int) strip.getWidth(), 1), juce::Justification::centred, true);
    }
}

void Meter::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    const int x0 = w / 4;
    const int y0 = h / 46;
    const int rw = juce::jmax (0, w - 2 * x0);
    const int rh = juce::jmax (0, h - 2 * y0);

    const int headerHeight = juce::jmin (rh, rh / 18);
    // The gap is a tenth of the body width. For example, w = 80 and h = 460 give rw = 40, gap 4,
    // inner width 32 and bar width 6, with the bars at x = 24 and x = 50.
    const int gap = rw / 10;

    const int innerWidth = juce::jmax (0, rw - 2 * gap);
    const int innerHeight = juce::jmax (0, rh - headerHeight - 2 * gap);
    const int barWidth = juce::jmin (innerWidth, rw / 6);

    leftBar.setBounds (x0 + gap, y0 + headerHeight + gap, barWidth, innerHeight);
    rightBar.setBounds (x0 + gap + innerWidth - barWidth, y0 + headerHeight + gap, barWidth, innerHeight);

    // Integer division: rw = 40 gives a 2-pixel peak line.
    leftBar.peakLineThickness = (float) (rw / 15);
    rightBar.peakLineThickness = (float) (rw / 15);
}
} // namespace Gui
