/*
 * Lays out and paints the editor's fixed grid: a black top and bottom strip, a left and a right
 * column holding the master knobs and meters, three band panels across the middle and, below them,
 * a row holding the band display. EditorAreas derives that grid from the size alone, and both
 * resized() and paint() build it the same way, so the painted boxes sit under the components that
 * resized() placed. Each resize also stores the width over 1000 as the scale factor in the common
 * settings.
 */
#include "BaseAudioProcessorEditor.h"
#include "ui/lookandfeel/Palette.h"

namespace
{
/** The editor's areas for a given size. The height and width fractions are
    single-precision products truncated to whole pixels; rowH comes from the
    full height, leftW and rightW from the full width. */
struct EditorAreas
{
    // For 1000 by 600: topH 42, botH 30, midH 528, leftW and rightW 100, midW 800, rowH 132, bandH
    // 396, rowY 438. The min() calls keep each part within what the earlier parts leave.
    EditorAreas (int w, int h)
    {
        topH = std::min (h, (int) ((float) h * 0.07f));
        botH = std::min (h - topH, (int) ((float) h * 0.05f));
        midH = h - topH - botH;
        leftW = std::min (w, (int) ((float) w * 0.1f));
        rightW = std::min (w - leftW, (int) ((float) w * 0.1f));
        midW = w - leftW - rightW;
        rowH = std::min (midH, (int) ((float) h * 0.22f));
        bandH = midH - rowH;
        rowY = topH + bandH;
    }

    int topH, botH, midH, leftW, rightW, midW, rowH, bandH, rowY;
};
} // namespace

void BaseAudioProcessorEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    const float scale = (float) w / 1000.0f;

    if (auto* settings = applicationProperties.getCommonSettings (true))
        settings->setValue (scaleFactorKey, (double) scale);

    const EditorAreas a (w, h);

    masterInSlider.setBounds (0, a.rowY, a.leftW, a.rowH);
    masterOutSlider.setBounds (w - a.rightW, a.rowY, a.rightW, a.rowH);

    // At 1000 by 600 the size is min (132 / 11, 100 / 6) = 12, so narrow columns shrink the
    // captions before the row height does.
    const juce::Font captionFont (juce::Font::getDefaultSansSerifFontName(), (float) std::min (a.rowH / 11, a.leftW / 6), juce::Font::bold);
    masterInLabel.setFont (captionFont);
    masterOutLabel.setFont (captionFont);

    // The captions overlap the top of their knobs; the knobs lie above them.
    const int ly = a.rowY - (int) (a.rowH / 2.7);
    masterInLabel.setBounds (0, ly, a.leftW, a.rowH);
    masterOutLabel.setBounds (w - a.rightW, ly, a.rightW, a.rowH);

    // One pixel of background shows on each side of the middle panel.
    const int p = a.midW / 3;
    // With midW 800, p is 266: low spans 100 to 366, middle 367 to 633, high 634 to 900, leaving
    // the pixels at 366 and 633 bare. The max() keeps the width from going negative on a tiny
    // editor.
    midBand.setBounds (a.leftW + p + 1, a.topH, std::max (0, a.midW - 2 * p - 2), std::max (0, a.bandH));
    lowBand.setBounds (a.leftW, a.topH, p, a.bandH);
    highBand.setBounds (a.leftW + a.midW - p, a.topH, p, a.bandH);

    const double autoGainW = a.rightW / 1.4;
    const double autoGainH = a.botH / 1.4;
    // Centred across the right column, but dividing the height by 2.2 rather than 2 puts the
    // button a little above the centre of the bottom strip.
    autoGainButton.setBounds ((int) ((w - a.rightW + a.rightW / 2) - autoGainW * 0.5),
                              (int) ((h - a.botH + a.botH / 2) - autoGainH / 2.2),
                              (int) autoGainW,
                              (int) autoGainH);

    // The three oversampling toggles share the auto gain button's row and height, each a quarter
    // of the left column wide, side by side from the left edge.
    const int q = a.leftW / 4;
    const int by = autoGainButton.getY();
    const int bh = autoGainButton.getHeight();
    oversamplingButton.setBounds (0, by, q, bh);
    os4xButton.setBounds (oversamplingButton.getRight(), by, q, bh);
    os8xButton.setBounds (os4xButton.getRight(), by, q, bh);

    const double s = a.topH / 1.4;
    masterBypassButton.setBounds ((int) (w - 1.93 * s), (int) (s / 3.2), (int) s, (int) s);

    inputMeter.setBounds (0, a.topH, a.leftW, a.bandH);
    outputMeter.setBounds (w - a.rightW, a.topH, a.rightW, a.bandH);

    const int dx = a.midW / 100;
    const int dy = a.rowH / 25;
    frequencyVisualizer.setBounds (a.leftW + dx, a.rowY + dy, std::max (0, a.midW - 2 * dx), std::max (0, a.rowH - 2 * dy));

    const int m = (int) (a.topH / 3.5);
    // The maker logo gets about the left third of the top strip, inset by m on each side.
    const int logoW = std::max (0, w - (int) (w / 1.5));
    const juce::Rectangle<float> makerArea ((float) m, (float) m, (float) std::max (0, logoW - 2 * m), (float) std::max (0, a.topH - 2 * m));

    // Margins can leave no area on a small editor; the logo is then left where it was.
    if (! makerArea.isEmpty())
        makerLogo->setTransformToFit (makerArea, juce::RectanglePlacement (juce::RectanglePlacement::xLeft));

    const int m2 = a.topH / 3;
    const juce::Rectangle<float> productArea ((float) m2, (float) m2, (float) std::max (0, w - 2 * m2), (float) std::max (0, a.topH - 2 * m2));

    if (! productArea.isEmpty())
        productLogo->setTransformToFit (productArea, juce::RectanglePlacement (juce::RectanglePlacement::centred));
}

void BaseAudioProcessorEditor::paint (juce::Graphics& g)
{
    // A repaint while the display's frames are long past: the clock looks
    // whether they still come.
    metering.ownerPainted();

    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (Palette::editorBackground());

    const EditorAreas a (w, h);

    g.setColour (Palette::editorBox());
    // Boxes behind the left column, the right column and the band display row, each inset so the
    // background shows between them.
    g.fillRoundedRectangle (juce::Rectangle<int> (2, a.topH, std::max (0, a.leftW - 4), std::max (0, a.midH)).toFloat(), 3.0f);
    g.fillRoundedRectangle (juce::Rectangle<int> (w - a.rightW + 2, a.topH, std::max (0, a.rightW - 4), std::max (0, a.midH)).toFloat(), 3.0f);
    g.fillRoundedRectangle (juce::Rectangle<int> (a.leftW + 1, a.rowY + 1, std::max (0, a.midW - 2), std::max (0, a.rowH - 2)).toFloat(), 3.0f);

    g.setColour (Palette::black());
    g.fillRect (0, 0, w, a.topH);
    g.fillRect (0, h - a.botH, w, a.botH);
}
