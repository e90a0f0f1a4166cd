/*
 * Paints three bands on a log-frequency by decibel plane: two vertical crossover lines, a
 * translucent column per band topped at its level, a threshold line per band, and frequency and
 * level labels. Static functions convert frequencies and levels to pixels and, for drags, pixels
 * back to values. refresh() updates the cached line segments and compares what is shown with its
 * last snapshot. It repaints everything when the bounds or a crossover change or on the first
 * call, otherwise only the columns of bands whose level or threshold moved. resized() builds the
 * background gradient that paint() fills with.
 */
#include "FrequencyVisualizer.h"
#include "engine/FloatEquality.h"
#include "ui/lookandfeel/Palette.h"
#include "ui/lookandfeel/TahomaFont.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
// The vertical scale puts -60 dB at the bottom edge and +6 dB at the top.
constexpr float bottomLevel = -60.0f;
constexpr float levelSpan = 66.0f; // -60 dB .. +6 dB

// A crossover of 0 Hz (before anyone wrote one) would put a line at -inf;
// keep the logarithm finite so such a paint stays harmless.
float safeLog (float frequency)
{
    // The smallest positive normal float has a natural log of about -87.3, so a zero or negative
    // frequency lands far to the left of the component instead of giving infinity or NaN.
    return std::log (juce::jmax (frequency, std::numeric_limits<float>::min()));
}

// Only ratios of these logarithms are used, so the base does not matter; the span covers 20 Hz to
// 20 kHz.
const float lowestLogFrequency = std::log (20.0f);
const float highestLogFrequency = std::log (20000.0f);
} // namespace

FrequencyVisualizer::FrequencyVisualizer()
    : minLogFrequency (lowestLogFrequency)
    , maxLogFrequency (highestLogFrequency)
    , bandColours { Palette::lowBandDisplay(), Palette::midBandDisplay(), Palette::highBandDisplay() }
{
}

FrequencyVisualizer::~FrequencyVisualizer() = default;

//==============================================================================
float FrequencyVisualizer::levelToY (float db, int h)
{
    // This is linear in dB. For h = 132, -60 dB gives y = 132, 0 dB gives 132 - 60 * 132 / 66 =
    // 12, and +6 dB gives 0.
    return (float) h + (db - bottomLevel) * (float) (0 - h) / levelSpan;
}

float FrequencyVisualizer::lowCrossoverToX (float frequency, int w)
{
    // Maps 20 Hz to x = 5 and 20 kHz to x = w - 8. For w = 213, 1 kHz gives ln(50) / ln(1000) *
    // 200 + 5, about 118.3.
    return (safeLog (frequency) - lowestLogFrequency) * (float) (w - 13) / (highestLogFrequency - lowestLogFrequency) + 5.0f;
}

float FrequencyVisualizer::highCrossoverToX (float frequency, int w)
{
    // The same scale shifted 3 pixels right, so both crossover lines at one frequency still stand
    // apart.
    return (safeLog (frequency) - lowestLogFrequency) * (float) (w - 13) / (highestLogFrequency - lowestLogFrequency) + 8.0f;
}

float FrequencyVisualizer::labelFrequencyToX (float frequency, int w)
{
    // Labels use the full width with no offset, so a label's x is slightly off a crossover line at
    // the same frequency.
    return (safeLog (frequency) - lowestLogFrequency) * (float) w / (highestLogFrequency - lowestLogFrequency);
}

float FrequencyVisualizer::lowCrossoverDragFrequency (float x, int w)
{
    // x = 2.5 gives 20 Hz and x = w gives 20 kHz, with the exponential in between.
    return std::exp (lowestLogFrequency + (highestLogFrequency - lowestLogFrequency) * (x - 2.5f) / ((float) w - 2.5f));
}

float FrequencyVisualizer::highCrossoverDragFrequency (float x, int w)
{
    // x = 0 gives 20 Hz and x = w - 4 gives 20 kHz.
    return std::exp (lowestLogFrequency + (highestLogFrequency - lowestLogFrequency) * x / (float) (w - 4));
}

float FrequencyVisualizer::thresholdDragLevel (float y, int h)
{
    // y = h / 10 maps to 0 dB and y = h to -60 dB. For h = 100, y = 55 gives -(45) * 60 / 90 = -30
    // dB; a y above the top gives a positive level.
    const int top = h / 10;
    return -(y - (float) top) * 60.0f / (float) (h - top);
}

//==============================================================================
FrequencyVisualizer::Lines FrequencyVisualizer::linesFor() const
{
    const int w = getWidth();
    const int h = getHeight();
    const float xLow = lowCrossoverToX (lowCrossoverFrequency, w);
    const float xHigh = highCrossoverToX (highCrossoverFrequency, w);
    // The crossovers run from y = 1 to y = h - 1; the clamp keeps a zero-height component at 1.
    const auto lineBottom = (float) (juce::jmax (0, h - 2) + 1);

    const float lowY = levelToY (thresholds[0], h);
    const float midY = levelToY (thresholds[1], h);
    const float highY = levelToY (thresholds[2], h);

    // Each band's threshold segment ends one pixel short of the crossovers on either side of it.
    return { { xLow, 1.0f, xLow, lineBottom },
             { xHigh, 1.0f, xHigh, lineBottom },
             { 0.0f, lowY, xLow - 1.0f, lowY },
             { xLow + 1.0f, midY, xHigh - 1.0f, midY },
             { xHigh + 1.0f, highY, (float) w, highY } };
}

void FrequencyVisualizer::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto fw = (float) w;
    const auto fh = (float) h;

    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, fw, fh, 6.0f);
    // Clipping to the rounded outline keeps every later drawing, including the band fills that run
    // past the bottom, inside the 6-pixel corners.
    g.reduceClipRegion (outline);

    g.fillAll (Palette::black());

    g.setGradientFill (backgroundGradient);
    g.fillRoundedRectangle (0.0f, 0.0f, fw, fh, 3.0f);

    // Paint recomputes the lines from the current values instead of reading the segments refresh()
    // caches.
    const auto lines = linesFor();
    const float xLow = lines.lowCrossover.getStartX();
    const float xHigh = lines.highCrossover.getStartX();

    // Order matters: the band fills go over the crossovers, the thresholds and labels over the
    // fills, and the outline over everything.
    g.setColour (Palette::white());
    g.drawLine (lines.lowCrossover, 2.0f);
    g.drawLine (lines.highCrossover, 2.0f);

    drawBandLevels (g, xLow, xHigh);
    drawThresholdLines (g, lines);
    drawFrequencyLabels (g);
    drawLevelLabels (g);

    g.setColour (Palette::nearBlack().brighter (0.3f));
    g.drawRoundedRectangle (0.0f, 0.0f, fw, fh, 6.0f, 2.0f);
}

void FrequencyVisualizer::resized()
{
    const int w = getWidth();
    const auto fh = (float) getHeight();
    // A vertical gradient that holds black down to 30% of the height and then brightens towards
    // the bottom edge.
    backgroundGradient = juce::ColourGradient (Palette::black(), (float) (w / 2), 0.0f, Palette::black().brighter (0.2f), (float) (w / 2), fh, false);
    backgroundGradient.addColour (0.3, Palette::black());
}

FrequencyVisualizer::Shown FrequencyVisualizer::current() const
{
    Shown s;
    for (int b = 0; b < 3; ++b)
    {
        s.levels[b] = bandLevels[b];
        s.thresholds[b] = thresholds[b];
    }
    s.lowCrossover = lowCrossoverFrequency;
    s.highCrossover = highCrossoverFrequency;
    // The bounds are part of the snapshot, so a move or resize counts as a change in refresh().
    s.bounds = getBounds();
    return s;
}

void FrequencyVisualizer::refresh()
{
    const auto lines = linesFor();
    // The cached segments are updated on every call, whether or not anything is repainted.
    lowCrossoverLine = lines.lowCrossover;
    highCrossoverLine = lines.highCrossover;
    lowThresholdLine = lines.lowThreshold;
    midThresholdLine = lines.midThreshold;
    highThresholdLine = lines.highThreshold;

    const auto now = current();
    // The new snapshot is stored and the previous one returned for comparison.
    const auto before = std::exchange (shown, now);

    // A change of bounds or of either crossover moves the column edges, so partial repaints would
    // leave stale pixels; the first call has no real previous snapshot to compare with.
    if (! everRefreshed || now.bounds != before.bounds || ! exactlyEqual (now.lowCrossover, before.lowCrossover)
        || ! exactlyEqual (now.highCrossover, before.highCrossover))
    {
        everRefreshed = true;
        repaint();
        return;
    }

    const int w = getWidth();
    const int h = getHeight();
    const float xLow = lowCrossoverToX (now.lowCrossover, w);
    const float xHigh = highCrossoverToX (now.highCrossover, w);
    const float left[3] = { 0.0f, xLow, xHigh };
    const float right[3] = { xLow, xHigh, (float) w };

    // A band's level and threshold move only within its own column; three
    // pixels more on each side cover the lines' thickness and antialiasing,
    // and the whole height, since the level labels reach well below the line
    // they are placed on.
    const auto column = [&] (int band)
    {
        // For a column from 0 to 118.3 this repaints x = -3 to 122, 125 pixels wide.
        const auto x0 = (int) std::floor (left[band]) - 3;
        const auto x1 = (int) std::ceil (right[band]) + 3;
        repaint (x0, 0, x1 - x0, h);
    };

    // When no band's level or threshold changed, nothing is repainted.
    for (int b = 0; b < 3; ++b)
        if (! exactlyEqual (now.levels[b], before.levels[b]) || ! exactlyEqual (now.thresholds[b], before.thresholds[b]))
            column (b);
}

void FrequencyVisualizer::drawBandLevels (juce::Graphics& g, float xLow, float xHigh)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto fw = (float) w;
    const float areaHeight = 2.0f * (float) h; // runs past the bottom and is clipped

    // A faint 0 dB reference line, inset 20 pixels from each side.
    const float zeroY = levelToY (0.0f, h);
    g.setColour (Palette::white().withAlpha ((juce::uint8) 0x1a));
    g.drawLine (20.0f, zeroY, fw - 20.0f, zeroY, 2.0f);

    const float lowY = levelToY (bandLevels[0], h);
    g.setColour (bandColours[0].withAlpha ((juce::uint8) 0x33));
    g.fillRect (juce::Rectangle<float> (0.0f, lowY, xLow, areaHeight));
    g.setColour (bandColours[0].darker (0.5f).withAlpha ((juce::uint8) 0x80));
    // The low band's level line is darkened by 0.5, the other two by 0.7.
    g.drawLine (0.0f, lowY, xLow - 1.0f, lowY, 2.0f);

    const float midY = levelToY (bandLevels[1], h);
    g.setColour (bandColours[1].withAlpha ((juce::uint8) 0x33));
    g.fillRect (juce::Rectangle<float> (xLow, midY, xHigh - xLow, areaHeight));
    g.setColour (bandColours[1].darker (0.7f).withAlpha ((juce::uint8) 0x80));
    g.drawLine (xLow + 1.0f, midY, xHigh - 1.0f, midY, 2.0f);

    const float highY = levelToY (bandLevels[2], h);
    g.setColour (bandColours[2].withAlpha ((juce::uint8) 0x33));
    // Its width of fw from xHigh reaches past the right edge; the clip removes the excess.
    g.fillRect (juce::Rectangle<float> (xHigh, highY, fw, areaHeight));
    g.setColour (bandColours[2].darker (0.7f).withAlpha ((juce::uint8) 0x80));
    g.drawLine (xHigh + 1.0f, highY, fw, highY, 2.0f);
}

void FrequencyVisualizer::drawThresholdLines (juce::Graphics& g, const Lines& lines)
{
    // Thresholds are opaque and only slightly darkened, so they stand out from the translucent
    // level fills beneath them.
    g.setColour (bandColours[0].darker (0.2f));
    g.drawLine (lines.lowThreshold, 2.0f);
    g.setColour (bandColours[1].darker (0.2f));
    g.drawLine (lines.midThreshold, 2.0f);
    g.setColour (bandColours[2].darker (0.2f));
    g.drawLine (lines.highThreshold, 2.0f);
}

void FrequencyVisualizer::drawFrequencyLabels (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float fontHeight = (float) h * 0.09f;

    g.setColour (Palette::grey());
    g.setFont (tahomaFont (fontHeight, juce::Font::plain));

    // "20 Hz" is right-aligned in a box from x = 0, 2.5 font heights wide, since centring it on
    // its own x would push half of it off the left edge.
    g.drawText ("20 Hz", juce::Rectangle<int> (0, (int) ((float) h - 15.0f), (int) (fontHeight * 2.5f), 15), juce::Justification::centredRight, true);

    for (const float frequency : { 100.0f, 200.0f, 400.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f })
    {
        const float x = labelFrequencyToX (frequency, w);
        const auto text = juce::String ((int) frequency) + " Hz";
        // Each label is centred in a 50-pixel box around its frequency's x, in the bottom 15
        // pixels.
        g.drawText (text, juce::Rectangle<int> ((int) (x - 25.0f), (int) ((float) h - 15.0f), 50, 15), juce::Justification::centred, true);
    }
}

void FrequencyVisualizer::drawLevelLabels (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (Palette::grey());
    g.setFont (tahomaFont ((float) h * 0.09f, juce::Font::plain));

    // Labels sit at both edges: the left box spans x = -9 to 31, the right one ends 9 pixels past
    // the right edge, and the clip cuts off what overflows.
    const int leftX = -9;
    const int rightX = (int) ((float) w - 31.0f);

    auto drawPair = [&] (const juce::String& text, float db)
    {
        const int y = (int) levelToY (db, h);
        // The box is only one pixel tall, so the text at the top of it hangs below the level's y.
        g.drawText (text, juce::Rectangle<int> (leftX, y, 40, 1), juce::Justification::centredTop, true);
        g.drawText (text, juce::Rectangle<int> (rightX, y, 40, 1), juce::Justification::centredTop, true);
    };

    for (const int level : { -40, -30, -20, -10 })
        drawPair (juce::String (-level), (float) level);

    drawPair ("0", 0.0f);
}
