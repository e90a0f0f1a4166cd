#include "ScriptedEditorSession.h"
#include "support/TypeName.h"

#include <cstdlib>
#include <map>
#include <memory>

// Once the meters have come to rest, an open editor must not redraw anything:
// every repaint a component raises costs the host's message thread a frame,
// and with nothing moving on screen there is nothing to show.
//
// The editor is held by a component that stands where the host's window
// would and counts every repaint that reaches it: a repaint raised by any
// visible component inside the editor travels up through its parents to the
// top, whichever component raised it. Whatever was repainted is then painted,
// clipped to the repainted region, as the window would paint it at its next
// frame, so that what a paint itself changes and repaints is counted too.
//
// The timers are driven by hand, tick by tick, as in the render fixture
// (ScriptedEditorSession.h): no wall-clock time is involved.

namespace
{
/** Audio ticks before the silence: the meters and needles move. */
constexpr int audioTicks = 100;
/** Silent ticks for everything to come to rest: beyond the needles' longest
    peak hold and the meters' fall. */
constexpr int settlingTicks = 500;
/** The ticks that must raise no repaint. */
constexpr int idleTicks = 100;

std::string describe (const juce::Rectangle<int>& r)
{
    return "(" + std::to_string (r.getX()) + ", " + std::to_string (r.getY()) + ", " + std::to_string (r.getWidth()) + ", " + std::to_string (r.getHeight()) + ")";
}

/** Stands where a host's window would: holds the editor and counts every
    repaint that reaches it, keeping the region still to be painted. */
class RepaintCounter : public juce::Component
{
public:
    RepaintCounter() { setCachedComponentImage (new Counter (*this)); }

    /** The repaints counted so far, by the area they covered. */
    std::map<std::string, int> areas;
    int count = 0;

    void forget()
    {
        areas.clear();
        count = 0;
    }

    /** The region repainted since the last call. */
    juce::RectangleList<int> takePending()
    {
        auto region = pending;
        pending.clear();
        return region;
    }

private:
    /** Sees the repaints instead of a buffered image and stops them here:
        nothing above this component exists. */
    struct Counter : public juce::CachedComponentImage
    {
        explicit Counter (RepaintCounter& o)
            : owner (o)
        {
        }

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            ++owner.count;
            ++owner.areas[describe (area)];
            owner.pending.add (area);
            return false;
        }

        void releaseResources() override {}

        RepaintCounter& owner;
    };

    juce::RectangleList<int> pending;
};
} // namespace

class EditorIdleRepaint : public ScriptedEditorSession
{
protected:
    void open (int width, int height)
    {
        if (underThreadSanitizer)
            GTEST_SKIP() << "single-threaded: nothing for ThreadSanitizer to find";

        startSession (width, height);
        if (HasFatalFailure())
            return;

        window.setSize (width, height);
        window.addAndMakeVisible (*editor);
        window.setVisible (true);
        image = juce::Image (juce::Image::RGB, width, height, true);
        paintPending();
    }

    /** One tick: the audio (unless the transport is stopped), the timers, the
        messages they posted, then a paint of whatever was repainted and the
        messages that paint posted. */
    void tick (int index, bool playing)
    {
        if (playing)
            for (int i = 0; i < blocksPerTick; ++i)
            {
                audio.render (block);
                processor.processBlock (block, midi);
            }

        if (index % processorTimerTicks == processorTimerTicks - 1)
            processor.timerCallback();

        for (auto* timer : timers)
            timer->timerCallback();
        deliverPendingMessages();

        paintPending();
    }

    /** Paints the repainted region as a window's next frame would. */
    void paintPending()
    {
        const auto region = window.takePending();
        if (region.isEmpty())
            return;

        juce::Graphics g (image);
        g.reduceClipRegion (region);
        editor->paintEntireComponent (g, true);
        deliverPendingMessages();
    }

    /** The component deepest in the editor that holds all of `area`, which
        is most likely the one that repainted it. */
    juce::Component& ownerOf (juce::Rectangle<int> area)
    {
        juce::Component* c = editor.get();

        for (bool deeper = true; deeper;)
        {
            deeper = false;

            for (auto* child : c->getChildren())
                if (child->isVisible() && editor->getLocalArea (child, child->getLocalBounds()).contains (area))
                {
                    c = child;
                    deeper = true;
                    break;
                }
        }

        return *c;
    }

    /** The repaints counted, one line per area, with the component that holds it. */
    juce::String repaintList()
    {
        juce::String text;

        for (const auto& [areaText, times] : window.areas)
        {
            auto tokens = juce::StringArray::fromTokens (juce::String (areaText).removeCharacters ("(),"), " ", {});
            const juce::Rectangle<int> area (tokens[0].getIntValue(), tokens[1].getIntValue(), tokens[2].getIntValue(), tokens[3].getIntValue());
            auto& c = ownerOf (area);
            text << "\n  " << areaText << " x" << times << ": " << typeName (c)
                 << (c.getName().isNotEmpty() ? " \"" + c.getName() + "\"" : juce::String())
                 << " at " << describe (editor->getLocalArea (&c, c.getLocalBounds()));
        }

        return text;
    }

    /** Runs idleTicks ticks and expects no repaint from any of them. */
    void expectNoRepaintWhileIdle (int firstTick, bool playing)
    {
        window.forget();

        for (int i = 0; i < idleTicks; ++i)
            tick (firstTick + i, playing);

        EXPECT_EQ (window.count, 0) << idleTicks << " idle ticks " << (playing ? "with silent input" : "with the transport stopped")
                                    << " raised " << window.count << " repaints, covering (area, times, component holding it):"
                                    << repaintList();
    }

    void playThenSettleInSilence (int width, int height)
    {
        SCOPED_TRACE ("editor at " + std::to_string (width) + "x" + std::to_string (height) + ", audio seed " + std::to_string (audioSeed));
        open (width, height);
        if (HasFatalFailure() || IsSkipped())
            return;

        int t = 0;
        audio.mainGain = 1.0f;
        audio.sideChainGain = 0.7f;
        window.forget();

        for (; t < audioTicks; ++t)
            tick (t, true);

        // Moving meters are repainted: this is what the counting sees.
        ASSERT_GT (window.count, 0) << "no repaint counted while the audio played";

        audio.mainGain = 0.0f;
        audio.sideChainGain = 0.0f;

        for (; t < audioTicks + settlingTicks; ++t)
            tick (t, true);

        expectNoRepaintWhileIdle (t, true);
    }

    RepaintCounter window;
    juce::Image image;
};

// Audio moves every meter and needle and holds their peaks; then silence is
// processed until all of it has fallen back, and from then on nothing is
// repainted.
TEST_F (EditorIdleRepaint, NothingIsRepaintedOnceTheMetersRestInSilenceAtFullSize)
{
    playThenSettleInSilence (1000, 700);
}

TEST_F (EditorIdleRepaint, NothingIsRepaintedOnceTheMetersRestInSilenceAtSmallestSize)
{
    playThenSettleInSilence (750, 525);
}

// A host that stops its transport calls no processBlock at all: the editor
// opened on a processor that never played has nothing to show either.
TEST_F (EditorIdleRepaint, NothingIsRepaintedWithTheTransportStopped)
{
    open (1000, 700);
    if (HasFatalFailure() || IsSkipped())
        return;

    int t = 0;
    for (; t < settlingTicks; ++t)
        tick (t, false);

    expectNoRepaintWhileIdle (t, false);
}
