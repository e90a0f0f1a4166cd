#include "RenderHashFile.h"
#include "ScriptedEditorSession.h"
#include "support/ImageHash.h"

#include <algorithm>
#include <vector>

// The whole editor, rendered at a series of ticks of a scripted session, must
// look exactly as it did when the hashes in tests/fixtures/editor were
// recorded. Work on how and when the editor repaints may change how much is
// drawn, never what the user sees.
//
// The session (ScriptedEditorSession.h) runs at 1000 x 700 and at 750 x 525,
// each from a fresh processor and editor. After every tick the editor is
// rendered as a window would paint it; at the ticks listed in `checkedTicks`
// the render's pixels are hashed and compared.
//
// Recording: run with WENDREL_RECORD_FIXTURES=1 to rewrite the hashes from
// the current build instead of comparing, e.g.
//
//     WENDREL_RECORD_FIXTURES=1 build/tests/wendrel_ui_tests --gtest_filter='EditorRenderFixture.*'
//
// and commit tests/fixtures/editor/render-hashes.txt. Record only from a
// build whose pictures are known to be right.
//
// On a mismatch the render is written to build/tests/output/editor-renders/
// as mismatch-<size>-tick-<n>.png, and the failure names the size and tick.
// A few renders of every run are written there as well, for a person to look at.

namespace
{

/** The ticks whose renders are compared with the recorded ones. */
const std::vector<int> checkedTicks {
    5,
    15,
    30,
    45,
    59, // drums
    61,
    70,
    85,
    99, // louder
    101,
    106,
    115,
    125,
    134, // silence: the meters fall
    140,
    151,
    165, // drums again; mid band side chain
    176,
    190,
    201, // low band solo on, off
    216,
    230,
    241, // high band bypass on, off
    251,
    257,
    264, // "OS", "8x", the new oversamplers
    266,
    271,
    277,
    279,
    285, // the low crossover dragged and let go
    291,
    300,
    330,
    360,
    420,
    500,
    600,
    650,
    669 // silence until at rest
};

/** Renders also written as pictures on every run. */
const std::vector<int> pictureTicks { 45, 151, 216, 271, 669 };

juce::File outputFolder()
{
    const auto folder = juce::File (WENDREL_TEST_OUTPUT_DIR).getChildFile ("editor-renders");
    folder.createDirectory();
    return folder;
}

bool writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = outputFolder().getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

/** This source file, found from the path the compiler was given: absolute,
    or (when ccache rewrote it under its base_dir) relative to the folder the
    compiler ran in, the build tree's root for Ninja and its tests folder for
    Makefiles. */
juce::File thisSourceFile()
{
    const juce::String path (__FILE__);

    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    const auto testsBuildFolder = juce::File (WENDREL_TEST_OUTPUT_DIR).getParentDirectory();

    for (const auto& folder : { testsBuildFolder.getParentDirectory(), testsBuildFolder })
        if (const auto candidate = folder.getChildFile (path); candidate.existsAsFile())
            return candidate;

    return {};
}

RenderHashFile hashFile()
{
    return RenderHashFile (thisSourceFile().getParentDirectory().getSiblingFile ("fixtures/editor/render-hashes.txt"));
}

bool recording()
{
    return juce::SystemStats::getEnvironmentVariable ("WENDREL_RECORD_FIXTURES", {}).trim() == "1";
}

} // namespace

class EditorRenderFixture : public ScriptedEditorSession
{
protected:
    /** Runs the whole script at one size, comparing (or recording) the renders. */
    void runAt (int width, int height)
    {
        if (underThreadSanitizer)
            GTEST_SKIP() << "single-threaded: nothing for ThreadSanitizer to find";

        const auto size = juce::String (width) + "x" + juce::String (height);
        SCOPED_TRACE ("editor at " + size + ", audio seed " + juce::String (audioSeed));

        // A mismatch from an earlier run must not be taken for one of this run.
        for (const auto& old : outputFolder().findChildFiles (juce::File::findFiles, false, "mismatch-" + size + "-*.png"))
            old.deleteFile();

        startSession (width, height);
        if (HasFatalFailure())
            return;

        auto& e = *editor;

        const auto recorded = hashFile().read (size);
        RenderHashFile::Hashes rendered;

        if (! recording())
        {
            ASSERT_FALSE (recorded.empty()) << "no hashes recorded for " << size << " in "
                                            << hashFile().file.getFullPathName() << "; record them with WENDREL_RECORD_FIXTURES=1";
        }

        for (int tick = 0; tick <= lastTick; ++tick)
        {
            runTick (tick);

            const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
            deliverPendingMessages(); // what the paint posted, as the message loop would

            if (std::find (checkedTicks.begin(), checkedTicks.end(), tick) == checkedTicks.end())
                continue;

            const auto hash = imageHash (image);
            rendered[tick] = hash;

            const auto name = size + "-tick-" + juce::String (tick).paddedLeft ('0', 4);
            if (std::find (pictureTicks.begin(), pictureTicks.end(), tick) != pictureTicks.end())
            {
                EXPECT_TRUE (writePng (image, name)) << name;
            }

            if (recording())
                continue;

            const auto expected = recorded.find (tick);
            if (expected == recorded.end())
            {
                ADD_FAILURE() << size << " tick " << tick << ": no recorded hash (the script changed? record again)";
                continue;
            }

            if (expected->second != hash)
            {
                const auto written = writePng (image, "mismatch-" + name);
                ADD_FAILURE() << size << " tick " << tick << ", after " << lastEvent << ": the render differs from the recorded one (hash "
                              << imageHashText (hash) << ", recorded " << imageHashText (expected->second) << "); "
                              << (written ? "written to " + outputFolder().getChildFile ("mismatch-" + name + ".png").getFullPathName()
                                          : juce::String ("could not write it"));
            }
        }

        EXPECT_TRUE (scriptFinished()) << "events after the last tick";

        // At rest: the last checked renders are all alike.
        EXPECT_EQ (rendered.at (650), rendered.at (lastTick)) << size << ": still changing at the end of the script";

        if (recording())
        {
            const juce::String header ("# Hashes of the editor's renders during the scripted session of\n"
                                       "# tests/ui/EditorRenderFixtureTest.cpp: <size> <tick> <64-bit FNV-1a of the ARGB pixels>.\n"
                                       "# Written by that test with WENDREL_RECORD_FIXTURES=1; not edited by hand.\n");
            EXPECT_TRUE (hashFile().write (size, rendered, header)) << hashFile().file.getFullPathName();
        }
        else
        {
            for (const auto& entry : recorded)
            {
                EXPECT_TRUE (rendered.count (entry.first) == 1) << size << " tick " << entry.first
                                                                << " is recorded but no longer checked (record again)";
            }
        }
    }
};

TEST_F (EditorRenderFixture, RendersMatchTheRecordedOnesAtFullSize)
{
    runAt (1000, 700);
}

TEST_F (EditorRenderFixture, RendersMatchTheRecordedOnesAtSmallestSize)
{
    runAt (750, 525);
}
