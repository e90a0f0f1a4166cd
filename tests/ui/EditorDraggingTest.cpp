/*
 * Drives the editor's mouseDown, mouseDrag and mouseUp overrides with left-button events placed on
 * the band display or on a knob. It checks which line a press grabs, which parameter a drag moves
 * and where the drag clamps, and how the two crossovers are pushed or swapped to stay in order. It
 * also checks the 0 dB snap of the gain knobs and that master bypass blocks all of it. Each case
 * sets parameters, delivers pending messages and paints, so the display stores the line positions
 * that the press aims at. Sliders change during a drag, while parameters follow only after
 * deliverPendingMessages.
 */
#include "EditorFixture.h"
#include "MouseEvents.h"

#include <cmath>

// Dragging the band display's lines, the 0 dB snap of the gain knobs and the
// crossover fix-up before each paint, through the editor's mouse overrides
// with events as the framework delivers them to a listener of every child.

namespace
{
// These are the ends of the logarithmic frequency axis, 20 Hz and 20 kHz, which the inverse drag
// mappings below interpolate between.
const float lnLow = std::log (20.0f);
const float lnHigh = std::log (20000.0f);

/** Records the repaints that reach a component, which has no window here. */
struct RepaintRecorder : public juce::CachedComponentImage
{
    // The recorder is never drawn from; it exists only to count invalidations.
    void paint (juce::Graphics&) override {}
    // While the recorder is installed as the editor's cached image, each whole-component repaint
    // request lands here. The count therefore tells whether a drag asked for a redraw.
    bool invalidateAll() override
    {
        ++wholeRepaints;
        return true;
    }
    // Partial invalidations are accepted but not counted; only whole-component repaints are
    // compared by the bypass test.
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    // This count is read before and after each drag; equality means no whole repaint was requested
    // in between.
    int wholeRepaints = 0;
};
} // namespace

class EditorDragging : public EditorFixture
{
protected:
    // xForLowDrag and xForHighDrag assume this width, so changing it means changing both mappings.
    static constexpr int displayWidth = 600;

    /** The editor at full size with its band display made 600 pixels wide, painted once. */
    BaseAudioProcessorEditor& openEditorWithDisplay()
    {
        auto& e = openEditor();
        // Stopping the editor's timer keeps metering ticks under the test's control; paintEditor
        // calls timerCallback itself, once per paint.
        e.stopTimer();
        e.setSize (1000, 700);
        // Only the width is changed; the height stays as the 1000 by 700 layout gives it, and the
        // drag cases read that height back.
        e.frequencyVisualizer.setBounds (e.frequencyVisualizer.getBounds().withWidth (displayWidth));
        // This first paint fills the display's stored lines, which every press below aims at.
        paintEditor();
        return e;
    }

    /** One metering tick (which hands the thresholds to the display) and one
        editor paint (which paints the display and so stores its lines). */
    void paintEditor()
    {
        // A metering tick, with the crossovers put in order at once rather
        // than after the messages already queued.
        editor->timerCallback();
        editor->crossoverUpdate.handleUpdateNowIfNeeded();
        // The editor is painted into an off-screen transparent image of its own size, so the
        // display's paint runs without a window.
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        // Painting the whole editor paints the display as a child, which is how its line members
        // get refreshed.
        editor->paintEntireComponent (g, true);
    }

    FrequencyVisualizer& display() { return editor->frequencyVisualizer; }

    static juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> position)
    {
        // Every event in these tests is a left-button event positioned in the coordinates of the
        // given component.
        return leftButtonEventOn (c, position);
    }

    // Presses and drags that begin on the display arrive in its coordinates.
    void press (float x, float y) { editor->mouseDown (eventOn (display(), { x, y })); }
    // Drags are sent to the editor's own override with the display as source, as the framework
    // would deliver them to a listener of every child.
    void dragTo (float x, float y) { editor->mouseDrag (eventOn (display(), { x, y })); }
    // The release is sent at the display's origin; the checks after it look only at grab flags and
    // values.
    void release() { editor->mouseUp (eventOn (display(), {})); }

    /** Which grab flags are set, as text ("none" when none). */
    std::string grabbed() const
    {
        // The names of the set flags are joined with '+' in a fixed order. Two grabs at once would
        // read, for example, "low crossover+low threshold" and fail every single-name check.
        std::string s;
        auto add = [&s] (bool on, const char* name)
        {
            if (on)
                s += (s.empty() ? "" : "+") + std::string (name);
        };
        add (editor->draggingLowCrossover, "low crossover");
        add (editor->draggingHighCrossover, "high crossover");
        add (editor->draggingLowThreshold, "low threshold");
        add (editor->draggingMidThreshold, "mid threshold");
        add (editor->draggingHighThreshold, "high threshold");
        return s.empty() ? "none" : s;
    }

    // setValue and value work in the parameter's own units, converting through its normalised 0 to
    // 1 range. A case can therefore write -45 dB or 500 Hz directly.
    void setValue (ParamKey::Key key, float value) { setParam (key, param (key).convertTo0to1 (value)); }
    float value (ParamKey::Key key) { return param (key).convertFrom0to1 (param (key).getValue()); }

    // Inverses of the drag mappings, to aim a drag at a frequency.
    static float xForLowDrag (float hz) { return 2.5f + ((float) displayWidth - 2.5f) * (std::log (hz) - lnLow) / (lnHigh - lnLow); }
    static float xForHighDrag (float hz) { return (float) (displayWidth - 4) * (std::log (hz) - lnLow) / (lnHigh - lnLow); }
};

// A press and a drag to the same spot still change the crossover: the line's drawn x, mapped back
// through the drag mapping, gives 486 Hz for a line drawn at 500 Hz and 2047 Hz for one drawn at
// 2000 Hz.
TEST_F (EditorDragging, FirstDragMovesTheCrossoverOffTheDrawnValue)
{
    auto& e = openEditorWithDisplay();
    ASSERT_EQ (display().getWidth(), displayWidth);
    // These are the values the display holds after the first paint, so the lines pressed below are
    // drawn for them.
    ASSERT_EQ (display().lowCrossoverFrequency, 500.0f);
    ASSERT_EQ (display().highCrossoverFrequency, 2000.0f);

    // Low line drawn for 500 Hz: pressing and dragging on it asks for about 486 Hz.
    press (display().lowCrossoverLine.getStartX(), 70.0f);
    // The press only grabs; values are checked after the drag.
    ASSERT_EQ (grabbed(), "low crossover");
    dragTo (display().lowCrossoverLine.getStartX(), 70.0f);
    EXPECT_EQ (e.lowCrossoverSlider.getValue(), 486.0);
    release();

    // High line drawn for 2000 Hz: about 2047 Hz.
    press (display().highCrossoverLine.getStartX(), 70.0f);
    ASSERT_EQ (grabbed(), "high crossover");
    dragTo (display().highCrossoverLine.getStartX(), 70.0f);
    EXPECT_EQ (e.highCrossoverSlider.getValue(), 2047.0);
    release();
    // Release clears every grab flag.
    EXPECT_EQ (grabbed(), "none");

    // The parameters follow on a later turn of the message loop.
    deliverPendingMessages();
    EXPECT_EQ (value (ParamKey::lowMidCrossover), 486.0f);
    EXPECT_EQ (value (ParamKey::midHighCrossover), 2047.0f);
}

// Each case presses its line where it was painted and drags to one point. The cases pin the
// mapping of positions to values and the clamping when the point lies outside the display.
TEST_F (EditorDragging, DragsMapPositionsToValuesAndStopAtTheRanges)
{
    openEditorWithDisplay();
    // With h = 142, y = h / 10 = 14 is 0 dB, and the 128 pixels down to y = 142 cover 0 to -60 dB.
    // So 64 pixels give -30 dB and 32 give -15 dB.
    const int h = display().getHeight(); // 142: 0 dB is dragged at y = 14

    struct Case
    {
        const char* line;
        float x, y;        // drag position in the display
        ParamKey::Key key; // parameter the line moves
        float expected;    // its value afterwards
    };

    // The points off the display show the ends: the low crossover stops at 20 Hz and 20 kHz, the
    // high crossover at 22 Hz, and the mid threshold at 0 and -60 dB.
    const Case cases[] {
        { "low crossover", xForLowDrag (1000.0f), 70.0f, ParamKey::lowMidCrossover, 1000.0f },
        { "low crossover", -50.0f, 70.0f, ParamKey::lowMidCrossover, 20.0f },
        { "low crossover", 700.0f, 70.0f, ParamKey::lowMidCrossover, 20000.0f },
        { "high crossover", xForHighDrag (5000.0f), 70.0f, ParamKey::midHighCrossover, 5000.0f },
        { "high crossover", -50.0f, 70.0f, ParamKey::midHighCrossover, 22.0f },
        { "mid threshold", 300.0f, (float) (h / 10) + 64.0f, ParamKey::thresholdMid, -30.0f }, // 64 of 128 pixels
        { "mid threshold", 300.0f, -20.0f, ParamKey::thresholdMid, 0.0f },
        { "mid threshold", 300.0f, (float) h + 30.0f, ParamKey::thresholdMid, -60.0f },
        { "low threshold", 100.0f, (float) (h / 10), ParamKey::thresholdLow, 0.0f },
        { "high threshold", 500.0f, (float) (h / 10) + 32.0f, ParamKey::thresholdHigh, -15.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.line) + " to (" + std::to_string (c.x) + ", " + std::to_string (c.y) + ")");

        // Thresholds start mid-way so each drag is a change; lines as painted.
        for (int band = 0; band < 3; ++band)
            setValue (bandKey (BandParam::threshold, band), -45.0f);
        // Both crossovers are reset every round, so each case's press finds its line where the
        // first paint drew it, not where the previous case left it.
        setValue (ParamKey::lowMidCrossover, 500.0f);
        setValue (ParamKey::midHighCrossover, 2000.0f);
        // Delivering first lets the editor take the new values before the paint stores the lines.
        deliverPendingMessages();
        paintEditor();

        const std::string line = c.line;
        if (line == "low crossover")
            press (display().lowCrossoverLine.getStartX(), 70.0f);
        else if (line == "high crossover")
            press (display().highCrossoverLine.getStartX(), 70.0f);
        else
        {
            // Threshold lines are pressed at their midpoint in x and at their start y.
            const auto& l = line == "low threshold" ? display().lowThresholdLine : (line == "mid threshold" ? display().midThresholdLine : display().highThresholdLine);
            press (l.getPointAlongLineProportionally (0.5f).x, l.getStartY());
        }
        // This check comes before the drag, so a wrong grab fails here rather than as a wrong
        // value.
        ASSERT_EQ (grabbed(), line);

        dragTo (c.x, c.y);
        release();
        deliverPendingMessages();
        // Values are compared in parameter units after messages are delivered, since the
        // parameters follow the sliders only then.
        EXPECT_NEAR (value (c.key), c.expected, 1.0e-3f);
    }
}

// The cases pin the grab distances: crossovers grab at 4 px but not at 5 px, and thresholds at 9
// px but not at 10 px. Where a crossover meets a threshold, the crossover wins. With both
// crossovers at 1000 Hz, the low one wins between them, while a press just right of the high one
// takes the high one. A press outside the display's bounds grabs nothing.
TEST_F (EditorDragging, GrabDistancesAndWhichLineWins)
{
    openEditorWithDisplay();

    struct Case
    {
        const char* where;
        float lowHz, highHz, threshold; // settings painted before the press
        // The press point is computed from the display after the case's paint, because the lines
        // move with the settings.
        std::function<juce::Point<float> (const FrequencyVisualizer&)> at;
        std::string expected;
    };

    auto xLow = [] (const FrequencyVisualizer& d)
    { return d.lowCrossoverLine.getStartX(); };
    auto xHigh = [] (const FrequencyVisualizer& d)
    { return d.highCrossoverLine.getStartX(); };
    auto midX = [] (const FrequencyVisualizer& d)
    { return d.midThresholdLine.getPointAlongLineProportionally (0.5f).x; };
    auto yOf = [] (const juce::Line<float>& l)
    { return l.getStartY(); };

    const Case cases[] {
        { "4 px left of the low crossover", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { xLow (d) - 4.0f, 20.0f }; },
          "low crossover" },
        { "5 px left of the low crossover", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { xLow (d) - 5.0f, 20.0f }; },
          "none" },
        { "4 px right of the high crossover", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { xHigh (d) + 4.0f, 20.0f }; },
          "high crossover" },
        { "5 px right of the high crossover", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { xHigh (d) + 5.0f, 20.0f }; },
          "none" },
        { "9 px below the mid threshold", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { midX (d), yOf (d.midThresholdLine) + 9.0f }; },
          "mid threshold" },
        { "10 px below the mid threshold", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { midX (d), yOf (d.midThresholdLine) + 10.0f }; },
          "none" },
        { "9 px above the low threshold", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { 100.0f, yOf (d.lowThresholdLine) - 9.0f }; },
          "low threshold" },
        { "10 px above the high threshold", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { 500.0f, yOf (d.highThresholdLine) - 10.0f }; },
          "none" },
        { "where the low crossover meets the low threshold", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { xLow (d) - 1.0f, yOf (d.lowThresholdLine) }; },
          "low crossover" },
        { "where the high crossover meets the high threshold", 500, 2000, -30, [=] (auto& d)
          { return juce::Point { xHigh (d) + 1.0f, yOf (d.highThresholdLine) }; },
          "high crossover" },
        { "between crossovers 3 px apart", 1000, 1000, -30, [=] (auto& d)
          { return juce::Point { (xLow (d) + xHigh (d)) / 2.0f, 20.0f }; },
          "low crossover" },
        { "just right of the close high crossover", 1000, 1000, -30, [=] (auto& d)
          { return juce::Point { xHigh (d) + 2.0f, 20.0f }; },
          "high crossover" },
        { "above the display, 3 px from the top of the low crossover at 20 Hz", 20, 2000, -30, [=] (auto&)
          { return juce::Point { 3.0f, -1.0f }; },
          "none" },
        { "inside, 3 px from the top of the low crossover at 20 Hz", 20, 2000, -30, [=] (auto&)
          { return juce::Point { 3.0f, 0.0f }; },
          "low crossover" },
        { "below the display, under a threshold at -60 dB", 500, 2000, -60, [=] (auto& d)
          { return juce::Point { midX (d), (float) d.getHeight() + 2.0f }; },
          "none" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        // Settings are written, delivered and painted before each press, so the point is computed
        // from lines drawn for this case.
        setValue (ParamKey::lowMidCrossover, c.lowHz);
        setValue (ParamKey::midHighCrossover, c.highHz);
        for (int band = 0; band < 3; ++band)
            setValue (bandKey (BandParam::threshold, band), c.threshold);
        deliverPendingMessages();
        paintEditor();

        const auto p = c.at (display());
        press (p.x, p.y);
        EXPECT_EQ (grabbed(), c.expected);

        // Each press is released so that no grab carries into the next case.
        release();
        EXPECT_EQ (grabbed(), "none");
    }

    // A press on a knob grabs nothing either.
    editor->mouseDown (eventOn (editor->masterInSlider, editor->masterInSlider.getLocalBounds().getCentre().toFloat()));
    EXPECT_EQ (grabbed(), "none");
}

TEST_F (EditorDragging, CrossoversStayInOrderWhileEitherLineIsDragged)
{
    auto& e = openEditorWithDisplay();

    // The high line dragged down to 520 Hz pushes the low crossover to 90 % of it.
    press (display().highCrossoverLine.getStartX(), 70.0f);
    dragTo (xForHighDrag (520.0f), 70.0f);
    EXPECT_EQ (e.highCrossoverSlider.getValue(), 520.0);
    deliverPendingMessages();
    // The push is seen only after this paint, which runs once the editor has taken the new high
    // value.
    paintEditor();

    // EXPECT_FLOAT_EQ is used because 520 × 0.9 in float arithmetic need not land exactly on 468.
    EXPECT_FLOAT_EQ (display().lowCrossoverFrequency, 468.0f);
    EXPECT_EQ (display().highCrossoverFrequency, 520.0f);
    EXPECT_EQ (e.lowCrossoverSlider.getValue(), 468.0);
    deliverPendingMessages();
    EXPECT_EQ (value (ParamKey::lowMidCrossover), 468.0f);

    // Releasing ends the push; the values keep their last state.
    release();
    paintEditor();
    deliverPendingMessages();
    EXPECT_EQ (value (ParamKey::lowMidCrossover), 468.0f);
    EXPECT_EQ (value (ParamKey::midHighCrossover), 520.0f);

    // The low line dragged up to 1900 Hz pushes the high one to 110 % of it.
    setValue (ParamKey::midHighCrossover, 2000.0f);
    deliverPendingMessages();
    paintEditor();
    press (display().lowCrossoverLine.getStartX(), 70.0f);
    ASSERT_EQ (grabbed(), "low crossover");
    dragTo (xForLowDrag (1900.0f), 70.0f);
    EXPECT_EQ (e.lowCrossoverSlider.getValue(), 1900.0);
    deliverPendingMessages();
    paintEditor();

    EXPECT_EQ (display().lowCrossoverFrequency, 1900.0f);
    EXPECT_FLOAT_EQ (display().highCrossoverFrequency, 2090.0f);
    deliverPendingMessages();
    EXPECT_EQ (value (ParamKey::midHighCrossover), 2090.0f);
    release();
}

// With no line grabbed, a paint swaps a low crossover that lies above the high one. Values in
// order, however close, and equal values are left alone. The result reaches the display, the
// sliders and, after messages, the parameters.
TEST_F (EditorDragging, CrossedValuesAreSwappedWhenNothingIsDragged)
{
    struct Case
    {
        float low, high;                 // as automated
        float expectedLow, expectedHigh; // after the next paint
    };

    const Case cases[] {
        { 3000.0f, 1000.0f, 1000.0f, 3000.0f }, // crossed: swapped
        { 1000.0f, 1010.0f, 1000.0f, 1010.0f }, // close but in order: kept
        { 800.0f, 800.0f, 800.0f, 800.0f },     // equal: kept
    };

    auto& e = openEditorWithDisplay();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.low) + " / " + std::to_string (c.high));
        setValue (ParamKey::lowMidCrossover, c.low);
        setValue (ParamKey::midHighCrossover, c.high);
        // No messages are delivered before this paint; the tick and the crossover update inside
        // paintEditor are what bring the automated values in.
        paintEditor();

        EXPECT_EQ (display().lowCrossoverFrequency, c.expectedLow);
        EXPECT_EQ (display().highCrossoverFrequency, c.expectedHigh);
        EXPECT_EQ (e.lowCrossoverSlider.getValue(), c.expectedLow);
        EXPECT_EQ (e.highCrossoverSlider.getValue(), c.expectedHigh);

        deliverPendingMessages();
        EXPECT_EQ (value (ParamKey::lowMidCrossover), c.expectedLow);
        EXPECT_EQ (value (ParamKey::midHighCrossover), c.expectedHigh);
    }
}

// A drag on a knob snaps all five gain knobs to 0 dB when they lie strictly within 1 dB of it.
// Thus 0.8, 0.9, -0.99 and 0.3 go to 0, while exactly ±1.0, 1.5 and 24 stay.
TEST_F (EditorDragging, GainKnobsSnapToZeroWithinOneDecibel)
{
    auto& e = openEditorWithDisplay();

    struct Setting
    {
        ParamKey::Key key;
        juce::Slider* knob;
        float before, after;
    };

    // Each knob appears in both rounds, once on each side of the snap where the values allow.
    const std::vector<std::vector<Setting>> rounds {
        {
            { ParamKey::masterIn, &e.masterInSlider, 0.8f, 0.0f },     // +0.8 snaps
            { ParamKey::masterOut, &e.masterOutSlider, -1.0f, -1.0f }, // -1.0 stays
            { ParamKey::output2Low, &e.lowBand.output2Slider, 0.9f, 0.0f },
            { ParamKey::output2Mid, &e.midBand.output2Slider, 1.0f, 1.0f },
            { ParamKey::output2High, &e.highBand.output2Slider, 24.0f, 24.0f },
        },
        {
            { ParamKey::masterIn, &e.masterInSlider, -0.99f, 0.0f },
            { ParamKey::masterOut, &e.masterOutSlider, 1.0f, 1.0f },
            { ParamKey::output2Low, &e.lowBand.output2Slider, 1.5f, 1.5f },
            { ParamKey::output2Mid, &e.midBand.output2Slider, 0.3f, 0.0f },
            { ParamKey::output2High, &e.highBand.output2Slider, 0.99f, 0.0f }, // the knobs move in 0.01 dB steps
        },
    };

    for (size_t r = 0; r < rounds.size(); ++r)
    {
        SCOPED_TRACE ("round " + std::to_string (r));
        for (const auto& s : rounds[r])
        {
            setValue (s.key, s.before);
            // Setting the parameter moves the knob at once, so a later failure is about the snap
            // and not about the setting.
            ASSERT_NEAR (s.knob->getValue(), s.before, 1.0e-5);
        }

        // A drag on the Master In knob itself: nothing is grabbed, all five snap.
        auto& knob = e.masterInSlider;
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        // The events go to the editor's overrides directly, with the knob as source. The knob
        // itself gets no event, so its value changes only through the snap.
        e.mouseDown (eventOn (knob, centre));
        ASSERT_EQ (grabbed(), "none");
        // A 3-pixel upward drag is enough for the snap to run.
        e.mouseDrag (eventOn (knob, centre.translated (0.0f, -3.0f)));
        e.mouseUp (eventOn (knob, centre));

        for (const auto& s : rounds[r])
            EXPECT_NEAR (s.knob->getValue(), s.after, 1.0e-5) << ParamNames().at (s.key);

        // The snapped knob values are then expected in the parameters too, once messages are
        // delivered.
        deliverPendingMessages();
        for (const auto& s : rounds[r])
            EXPECT_NEAR (value (s.key), s.after, 1.0e-5f) << ParamNames().at (s.key);
    }
}

TEST_F (EditorDragging, MasterBypassFreezesTheLinesAndKnobsAndRepaintsNothing)
{
    auto& e = openEditorWithDisplay();
    setValue (ParamKey::masterBypass, 1.0f);
    ASSERT_TRUE (e.masterBypassButton.getToggleState());
    // 0.5 dB lies within the snap range, so its survival shows that nothing snaps under bypass.
    setValue (ParamKey::masterIn, 0.5f); // within the snap range
    setValue (ParamKey::thresholdMid, -20.0f);
    paintEditor();

    // The editor is made visible so repaint requests are passed on. The recorder is installed as
    // its cached image, and the editor owns it from here.
    e.setVisible (true);
    auto* recorder = new RepaintRecorder();
    e.setCachedComponentImage (recorder);

    // Lines can still be grabbed, but dragging them changes nothing.
    press (display().lowCrossoverLine.getStartX(), 70.0f);
    ASSERT_EQ (grabbed(), "low crossover");
    // The baseline is taken after the press, so only the drags are checked for repaints.
    const int repaintsBefore = recorder->wholeRepaints;
    dragTo (xForLowDrag (1000.0f), 70.0f);
    EXPECT_EQ (recorder->wholeRepaints, repaintsBefore); // nothing moved, nothing to redraw
    release();

    const auto& mid = display().midThresholdLine;
    press (mid.getPointAlongLineProportionally (0.5f).x, mid.getStartY());
    ASSERT_EQ (grabbed(), "mid threshold");
    dragTo (300.0f, 100.0f);
    EXPECT_EQ (recorder->wholeRepaints, repaintsBefore);
    release();

    EXPECT_EQ (e.lowCrossoverSlider.getValue(), 500.0);
    EXPECT_NEAR (e.midBand.thresholdSlider.getValue(), -20.0, 1.0e-5);
    EXPECT_NEAR (e.masterInSlider.getValue(), 0.5, 1.0e-5);

    // Removing the cached image releases the recorder before the editor is torn down.
    e.setCachedComponentImage (nullptr);
    deliverPendingMessages();
    EXPECT_EQ (value (ParamKey::lowMidCrossover), 500.0f);
    EXPECT_NEAR (value (ParamKey::thresholdMid), -20.0f, 1.0e-5f);
    EXPECT_NEAR (value (ParamKey::masterIn), 0.5f, 1.0e-5f);
}
