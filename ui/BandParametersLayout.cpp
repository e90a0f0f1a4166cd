/*
 * Lays out the band panel's children from its current size. It derives the strip heights and
 * column widths first, then places the knobs, toggles, labels, Drive, the needle and the small
 * meter, and sets the fonts. Last it refreshes the value displays and places them under the list
 * knobs. Pairs of controls share bounds because buttonClicked shows only one of each pair, and
 * paintBackground reads the label bounds set here to draw its rule lines.
 */
#include "BandParameters.h"
#include "ui/lookandfeel/TahomaFont.h"

// Everything is placed in proportion to the panel's size, in whole pixels:
// integer quotients, or double products truncated at the end of each expression.
void BandParameters::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    // Horizontal strips: title, meter row, knob area, bottom strip.
    const int t1 = std::min (H, H / 12);
    const int h1 = H - t1;
    // Each strip is capped by the height still left, so none goes negative; for H = 700 this gives
    // t1 = 58, h1 = 642, t2 = 192 and h2 = 450, then t3 = 70, h3 = 380 and yb = 630.
    const int t2 = std::min (h1, (int) (h1 / 3.34));
    const int h2 = h1 - t2;

    const int c = (int) (W * 0.15);
    const int Lc = std::min (W, c);
    // The right column takes the same 15 % as the left unless less width is left; the middle gets
    // the rest, so W = 300 gives 45, 45 and 210.
    const int Rc = std::min (W - Lc, c);
    const int xr = W - Rc;
    const int Mc = W - Lc - Rc;

    const int t3 = std::min (h2, H / 10);
    const int h3 = h2 - t3;
    const int yb = t1 + t2 + h3;

    // The knob area keeps a 10-pixel margin on each side; the clamps keep narrow or flat panels
    // from getting negative sizes.
    const int kw = std::max (0, W - 20);
    const int kh = std::max (0, h3);
    const int bw = std::max (0, W - 2);
    const int bh = std::max (0, t3 - 2);

    const int q = kw / 4;
    const int k14 = kh / 14;
    const int k15 = kh / 15;
    const int p7 = kw / 7;
    // The base font height follows the knob area's height or the width, whichever gives less.
    const int f = std::min (h3 / 22, W / 11);

    // Meter row: Mix on the right, its read-out in the column's bottom eighth.
    const int b8 = std::min (t2, t2 / 8);
    mixSlider.setBounds (xr, t1 + 13, Rc, std::max (0, t2 - b8 - 13));
    mixReadout.setBounds (xr, t1 + t2 - b8, Rc, b8);

    // Knob area.
    const int bigKnob = kw / 3;
    thresholdSlider.setBounds (10 + kw / 13, t1 + t2, bigKnob, bigKnob);
    outputSlider.setBounds (kw + 10 - kw / 13 - bigKnob, t1 + t2, bigKnob, bigKnob);
    // Same place as the make-up knob: buttonClicked shows just one of the two, depending on the
    // Auto toggle.
    output2Slider.setBounds (outputSlider.getBounds());

    ratioSlider.setBounds (10 + q / 3, thresholdSlider.getBottom() + kh / 4, q, q);
    attackSlider.setBounds (ratioSlider.getRight() + q / 5, ratioSlider.getY(), q, q);
    releaseSlider.setBounds (kw + 10 - q / 3 - q, attackSlider.getY(), q, q);
    // This also shares the release knob's place and is shown instead of it while Sync is on.
    syncChoiceSlider.setBounds (releaseSlider.getBounds());

    const int soloSize = (int) (1.3 * k14);
    soloButton.setBounds ((int) (0.33 * p7), (int) (0.5 * k14), soloSize, soloSize);
    bypassButton.setBounds (kw / 2 + 10 - (kw / 8) / 2, (int) ((t1 + t2) + 0.7 * (kh / 8)), kw / 8, kh / 8);
    autoButton.setBounds (kw / 2 + 10 - p7 / 2, (int) (outputSlider.getBottom() - 1.3 * k14), p7, k14);
    syncButton.setBounds (releaseSlider.getRight() - p7 / 5, releaseSlider.getBottom() - k14 / 3, p7, k14);

    // Fonts.
    const auto fh = (float) f;
    levelReadout.setFont (juce::Font (0.9f * fh));
    mixReadout.setFont (juce::Font (0.9f * fh));

    for (auto* label : { &ratioLabel, &attackLabel, &releaseLabel, &mixLabel })
        label->setFont (juce::Font (fh, juce::Font::bold));

    thresholdLabel.setFont (juce::Font (1.2f * fh).withExtraKerningFactor (0.1f));
    makeupLabel.setFont (juce::Font (1.2f * fh).withExtraKerningFactor (0.1f));
    harmonicsLabel.setFont (juce::Font (1.2f * fh).withExtraKerningFactor (0.2f));
    bandLabel.setFont (tahomaFont (1.4f * fh, juce::Font::plain).withExtraKerningFactor (0.2f));

    // Labels.
    bandLabel.setBounds (W / 2 - 58, 1, 116, 30);
    // paintBackground draws a rule from this label's right edge to the make-up label's left edge,
    // so these bounds also place that line.
    thresholdLabel.setBounds (10 + q / 10, (int) (thresholdSlider.getBottom() + k15 / 1.5), (int) (1.5 * q), k15);
    makeupLabel.setBounds ((int) ((kw + 10) - 1.56 * q), thresholdLabel.getY(), (int) (1.3 * q), k15);
    ratioLabel.setBounds (ratioSlider.getX() - q / 4, (int) (ratioSlider.getY() - 0.9 * k15), q, k15);
    attackLabel.setBounds (attackSlider.getX(), ratioLabel.getY(), q, k15);
    releaseLabel.setBounds (releaseSlider.getX() + q / 4, ratioLabel.getY(), q, k15);
    mixLabel.setBounds ((int) (mixSlider.getX() - q / 5.0), mixSlider.getY() - k15, q, k15);

    // Bottom strip: Drive takes the right part, "OD" sits at its left and
    // "Ext S/C" at the right end.
    const int a = std::min (bw, (int) (bw / 1.2));
    // Drive reaches 3 pixels above and below the strip and stops 1.1 × bh short of the right end.
    driveSlider.setBounds (1 + bw - a, yb + 1 - 3, std::max (0, a - (int) (1.1 * bh)), std::max (0, bh + 6));
    overdriveButton.setBounds (11, yb + 7, kw / 8, kh / 8);
    // The lines beside the Harmonics title are drawn from these bounds.
    harmonicsLabel.setBounds ((int) ((bw / 2 + 1) - 51.5), yb + 1 - 30, 103, 30);
    sideChainButton.setBounds (bw + 1 - kw / 5, (int) ((yb + 1) + (kh / 9) / 3.2), kw / 5, kh / 9);

    // Meter row, left and middle.
    vuMeter.setBounds (Lc, t1, Mc, t2);
    // Each product is truncated on its own before adding; for Lc = 45 that gives x = 13 + 4 = 17
    // and width 45 − 26 = 19.
    bandLevelMeter.setBounds ((int) (0.3 * Lc) + (int) (0.1 * Lc),
                              t1 + (int) (0.1 * t2),
                              std::max (0, Lc - 2 * (int) (0.3 * Lc)),
                              std::max (0, (t2 - (int) (0.03 * t2)) - 2 * (int) (0.1 * t2)));
    levelReadout.setBounds ((int) (bandLevelMeter.getX() - 0.15 * q),
                            (int) (mixSlider.getBottom() + 0.13 * k15),
                            (int) (0.7 * q),
                            (int) (0.7 * k15));

    // Value displays under the list knobs.
    refreshValueDisplay (ratioDisplay, ratioSlider);
    refreshValueDisplay (attackDisplay, attackSlider);
    refreshValueDisplay (releaseDisplay, releaseSlider);
    refreshValueDisplay (syncDisplay, syncChoiceSlider);

    // This is kept unrounded so the centring uses the exact half width; only the size is
    // truncated.
    const double displayWidth = W / 6.65;
    const int vw = (int) displayWidth;
    const int vh = H / 23;
    const auto placeUnder = [&] (ValueDisplayScreen& display, const juce::Slider& knob)
    {
        // Each display overlaps its knob's bottom by a fifth of its height.
        display.setBounds ((int) (knob.getBounds().getCentreX() - 0.5 * displayWidth), knob.getBottom() - vh / 5, vw, vh);
    };

    placeUnder (ratioDisplay, ratioSlider);
    placeUnder (attackDisplay, attackSlider);
    placeUnder (releaseDisplay, releaseSlider);
    placeUnder (syncDisplay, syncChoiceSlider);
}
