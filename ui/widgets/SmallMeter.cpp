#include "SmallMeter.h"

namespace Gui
{
SmallMeter::SmallMeter()
{
    addAndMakeVisible (bar);
    bar.showPeak = true;
    bar.peakLineThickness = 2.0f;
}

SmallMeter::~SmallMeter() = default;

void SmallMeter::setLevel (float db)
{
    // The frame does not change with the level; only the bar repaints.
    bar.level = db;
    bar.refresh();
}

void SmallMeter::setBarColour (juce::Colour c)
{
    barColour = c.darker (0.4f);
    repaint();
}

void SmallMeter::setActive (bool on)
{
    if (on)
    {
        barColour = barColour.withAlpha ((juce::uint8) 0xff);
        bar.barColour = barColour;
    }
    else
    {
        dimmedBarColour = barColour.withAlpha ((juce::uint8) 0x80);
        bar.barColour = dimmedBarColour;
    }

    bar.refresh();
}

void SmallMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (frameColour.brighter (0.5f));
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, 2.0f, 1.0f);

    g.setGradientFill (juce::ColourGradient (frameColour.brighter (0.1f), w / 2.0f, 0.0f, frameColour.brighter (0.2f), w / 2.0f, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 1.0f);
}

void SmallMeter::resized()
{
    // Both margins follow the width, so a narrow meter keeps a thin frame
    // at top and bottom too.
    const int w = getWidth();
    const int h = getHeight();
    const auto marginX = (int) ((double) w * 0.25);
    const auto marginY = (int) ((double) w * 0.2);

    bar.setBounds (marginX, marginY, juce::jmax (0, w - 2 * marginX), juce::jmax (0, h - 2 * marginY));
}
} // namespace Gui
