#include "support/FreshRender.h"
#include "support/TestPng.h"
#include "support/TypeName.h"
#include "support/WindowPixels.h"
#include "support/XErrors.h"
#include "ui/ScriptedEditorSession.h"

#include <cstdlib>
#include <map>
#include <memory>

// What the user sees of the editor is what its window's peer copied to the
// X server, region by region, whenever a component repainted; a change that
// nobody repainted stays off screen. So at every tick of the scripted session
// (ScriptedEditorSession.h), with the editor in a real window on its own
// virtual display, the window's pixels must be a full render of the editor at
// that same tick. The full render paints every component afresh, also those
// buffered to images (the band panels, the knobs): a buffered image is
// brought up to date only where something inside it repainted, so a render
// drawn from it would miss a missed repaint just as the window does
// (FreshRender.h). Two checks, every tick:
//
// - Nothing stale: a pixel whose full render changed since the window last
//   painted it was not repainted when it should have been. The regions the
//   window paints are recorded (its look-and-feel makes the graphics context
//   of every frame), so this holds exactly, whatever the size of a change.
// - The window shows the full render: its pixels, read back from the X server,
//   equal the full render's within a few levels. JUCE's software renderer
//   steps through gradients and scaled images span by span of the clip, so a
//   region painted on its own can come out a level or so off a render of the
//   whole editor; anything more is a wrong picture on screen.
//
// Each tick ends as a window's frame would: the peer paints the regions
// repainted during the tick and copies them to the server, the test waits
// until the server has drawn them and reads the window back. The full render
// is taken after that, and whatever its paint posted is delivered before the
// next tick, as in the render fixture.
//
// On a failure the window, the full render and their difference (every
// differing pixel white, the rest dimmed) are written to
// build/tests/output/editor-window/ for the first few ticks that fail.

namespace
{
/** How far a pixel painted within a part of the editor may be off the same
    pixel in a render of the whole editor, per colour component. */
constexpr int spanSamplingLevels = 3;
/** Failing ticks whose pictures are written. */
constexpr int picturesOfFailures = 4;
/** Failing ticks that are described one by one; a fault that shows at
    every tick is plain from these, and the rest are only counted. */
constexpr int describedFailures = 8;

juce::String describe (juce::Rectangle<int> r)
{
    return "(" + juce::String (r.getX()) + ", " + juce::String (r.getY()) + ", " + juce::String (r.getWidth()) + ", " + juce::String (r.getHeight()) + ")";
}

/** The deepest visible component of `top` under the point, the front-most of
    overlapping siblings, as the failure messages name it. */
juce::String componentAt (juce::Component& top, juce::Point<int> p)
{
    auto* c = &top;

    for (bool deeper = true; deeper;)
    {
        deeper = false;
        const auto& children = c->getChildren();

        for (int i = children.size(); --i >= 0;)
            if (auto* child = children[i]; child->isVisible() && top.getLocalArea (child, child->getLocalBounds()).contains (p))
            {
                c = child;
                deeper = true;
                break;
            }
    }

    return typeName (*c) + (c->getName().isNotEmpty() ? " \"" + c->getName() + "\"" : juce::String())
           + " at " + describe (top.getLocalArea (c, c->getLocalBounds()));
}

/** The pixels in which two pictures of the editor differ by more than a
    given number of levels, and by how much. */
struct Difference
{
    /** Both pictures ARGB. */
    Difference (const juce::Image& first, const juce::Image& second, int allowedLevels, juce::Component& editor)
    {
        const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (second, juce::Image::BitmapData::readOnly);

        if (! differsBeyond (a, b, allowedLevels))
            return;

        picture = juce::Image (juce::Image::RGB, first.getWidth(), first.getHeight(), false);
        juce::Image::BitmapData out (picture, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
            {
                // The server keeps no alpha: a window shows the colour
                // components as painted, premultiplied (over black where a
                // pixel was left not quite opaque), so those are compared.
                const auto& p = *reinterpret_cast<const juce::PixelARGB*> (a.getPixelPointer (x, y));
                const auto& q = *reinterpret_cast<const juce::PixelARGB*> (b.getPixelPointer (x, y));
                const auto delta = levelsApart (p, q);
                auto& o = *reinterpret_cast<juce::PixelRGB*> (out.getPixelPointer (x, y));

                if (delta <= allowedLevels)
                {
                    o.setARGB (255, (juce::uint8) (q.getRed() / 4), (juce::uint8) (q.getGreen() / 4), (juce::uint8) (q.getBlue() / 4));
                    continue;
                }

                o.setARGB (255, 255, 255, 255);
                ++pixels;
                largest = juce::jmax (largest, delta);
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                auto& area = byComponent[componentAt (editor, { x, y })];
                area = area.isEmpty() ? pixel : area.getUnion (pixel);
            }
    }

    static int levelsApart (const juce::PixelARGB& p, const juce::PixelARGB& q)
    {
        return juce::jmax (std::abs ((int) p.getRed() - (int) q.getRed()),
                           std::abs ((int) p.getGreen() - (int) q.getGreen()),
                           std::abs ((int) p.getBlue() - (int) q.getBlue()));
    }

    /** The quick look of every tick: the details are gathered only for a failure. */
    static bool differsBeyond (const juce::Image::BitmapData& a, const juce::Image::BitmapData& b, int allowedLevels)
    {
        for (int y = 0; y < a.height; ++y)
        {
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (a.getLinePointer (y));
            const auto* q = reinterpret_cast<const juce::PixelARGB*> (b.getLinePointer (y));

            for (int x = 0; x < a.width; ++x)
                if (levelsApart (p[x], q[x]) > allowedLevels)
                    return true;
        }

        return false;
    }

    /** One line per component: the area in which pixels differ, and the component. */
    juce::String where() const
    {
        juce::String text;
        for (const auto& [component, area] : byComponent)
            text << "\n  " << describe (area) << " in " << component;
        return text;
    }

    int pixels = 0;
    int largest = 0;
    std::map<juce::String, juce::Rectangle<int>> byComponent;
    juce::Image picture;
};

/** The look-and-feel of the host's window, which the editor's own widgets
    inherit where they set none (the framework's default one, unchanged),
    recording the regions the window paints: the peer asks it for the
    graphics context of every frame. */
class RecordingLookAndFeel : public juce::LookAndFeel_V4
{
public:
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext (const juce::Image& imageToRenderOn,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip) override
    {
        // The frame's image covers only the painted region, from -origin.
        for (const auto& r : initialClip)
            painted.add (r - origin);

        return juce::LookAndFeel_V4::createGraphicsContext (imageToRenderOn, origin, initialClip);
    }

    juce::RectangleList<int> painted;
};

/** The host's window: holds the editor, as a host's plug-in window does. */
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::Component& editorToShow)
        : editor (editorToShow)
    {
        setLookAndFeel (&lookAndFeel);
        setOpaque (true);
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
    }

    ~HostWindow() override
    {
        removeChildComponent (&editor);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    RecordingLookAndFeel lookAndFeel;

private:
    juce::Component& editor;
};

/** Copies the pixels of `source` inside `region` into `destination`, both ARGB. */
void copyRegion (const juce::Image& source, juce::Image& destination, const juce::RectangleList<int>& region)
{
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (destination, juce::Image::BitmapData::readWrite);

    for (const auto& r : region)
        for (int y = juce::jmax (0, r.getY()); y < juce::jmin (to.height, r.getBottom()); ++y)
            for (int x = juce::jmax (0, r.getX()); x < juce::jmin (to.width, r.getRight()); ++x)
                *reinterpret_cast<juce::PixelARGB*> (to.getPixelPointer (x, y)) = *reinterpret_cast<const juce::PixelARGB*> (from.getPixelPointer (x, y));
}
} // namespace

class EditorWindowPixels : public ScriptedEditorSession
{
protected:
    void TearDown() override
    {
        window.reset();
        ScriptedEditorSession::TearDown();
    }

    void runAt (int width, int height)
    {
        size = juce::String (width) + "x" + juce::String (height);
        SCOPED_TRACE ("editor at " + size + ", audio seed " + juce::String (audioSeed));

        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display; ctest runs this under xvfb-run";

        startSession (width, height);
        ASSERT_FALSE (HasFatalFailure());

        window = std::make_unique<HostWindow> (*editor);
        tolerateXErrors();
        window->setTopLeftPosition (0, 0);
        window->addToDesktop (0);
        window->setVisible (true);
        peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_EQ (peer->getBounds().getWidth(), width);
        ASSERT_EQ (peer->getBounds().getHeight(), height);

        // The window's first frame: mapped, exposed and painted whole.
        WindowPixels::flush (*peer);
        deliverPendingMessages();
        WindowPixels::flush (*peer);
        lastPainted = juce::Image (juce::Image::ARGB, width, height, true);
        checkFrame (-1);
        ASSERT_FALSE (HasFailure()) << "the window's first frame is wrong already";

        for (int tick = 0; tick <= lastTick; ++tick)
        {
            runTick (tick);
            WindowPixels::flush (*peer);
            checkFrame (tick);
        }

        EXPECT_TRUE (scriptFinished()) << "events after the last tick";

        if (failures > describedFailures)
            ADD_FAILURE() << size << ": " << failures << " ticks in all showed a wrong window, the last of them tick " << lastFailingTick
                          << "; only the first " << describedFailures << " are described above";
    }

    /** Compares the window with a full render at the tick (-1: before the first). */
    void checkFrame (int tick)
    {
        const auto painted = window->lookAndFeel.painted;
        window->lookAndFeel.painted.clear();

        const auto shown = WindowPixels::grab (*peer).convertedToFormat (juce::Image::ARGB);
        ASSERT_TRUE (shown.isValid()) << "could not read the window back";

        const auto rendered = fullRender.render (*editor);
        deliverPendingMessages(); // what the paint posted, as the message loop would

        // The full render of every pixel as of the frame that last painted it.
        copyRegion (rendered, lastPainted, painted);

        const Difference stale (lastPainted, rendered, 0, *editor);
        const Difference wrong (shown, rendered, spanSamplingLevels, *editor);

        if (stale.pixels == 0 && wrong.pixels == 0)
            return;

        lastFailingTick = tick;

        if (++failures > describedFailures)
            return;

        const auto when = size + " tick " + juce::String (tick) + (lastEvent.isNotEmpty() ? ", after " + lastEvent : juce::String());
        juce::String pictures;

        if (failures <= picturesOfFailures)
        {
            const auto name = "editor-window/" + size + "-tick-" + juce::String (tick).paddedLeft ('0', 4);
            EXPECT_TRUE (TestPng::write (shown, name + "-window"));
            EXPECT_TRUE (TestPng::write (rendered, name + "-render"));
            EXPECT_TRUE (TestPng::write (stale.pixels > 0 ? stale.picture : wrong.picture, name + "-difference"));
            pictures = "; pictures in " + juce::File (WENDREL_TEST_OUTPUT_DIR).getChildFile (name).getFullPathName() + "-*.png";
        }

        EXPECT_EQ (stale.pixels, 0) << when << ": " << stale.pixels << " pixels changed in the full render (by up to " << stale.largest
                                    << " levels) since the window last painted them: not repainted" << pictures
                                    << "; by the component under them:" << stale.where();
        EXPECT_EQ (wrong.pixels, 0) << when << ": the window shows " << wrong.pixels << " pixels more than " << spanSamplingLevels
                                    << " levels off the full render (by up to " << wrong.largest << ")" << pictures
                                    << "; by the component under them:" << wrong.where();
    }

    std::unique_ptr<HostWindow> window;
    FreshRender fullRender;
    juce::ComponentPeer* peer = nullptr;
    juce::String size;
    /** Every pixel as the full render showed it when the window last painted it. */
    juce::Image lastPainted;
    int failures = 0;
    int lastFailingTick = 0;
};

TEST_F (EditorWindowPixels, WindowShowsTheFullRenderAtEveryTickAtFullSize)
{
    runAt (1000, 700);
}

TEST_F (EditorWindowPixels, WindowShowsTheFullRenderAtEveryTickAtSmallestSize)
{
    runAt (750, 525);
}
