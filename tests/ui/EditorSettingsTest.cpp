#include "EditorFixture.h"

class EditorSettings : public EditorFixture
{
};

TEST_F (EditorSettings, NoFileOpensAtFullSizeAndTheFileThenHoldsOne)
{
    ASSERT_FALSE (settingsFile().exists());

    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 1000);
    EXPECT_EQ (e.getHeight(), 700);

    // Deciding whether the shared file is writable saves it once.
    EXPECT_TRUE (settingsFile().existsAsFile());

    // Closing the editor saves the pending change.
    editor.reset();
    EXPECT_EQ (storedScaleText(), "1.0");
}

TEST_F (EditorSettings, FileWithoutTheKeyOpensAtFullSize)
{
    juce::XmlElement root ("PROPERTIES");
    ASSERT_TRUE (root.writeTo (settingsFile()));

    auto& e = openEditor();
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
}

TEST_F (EditorSettings, StoredScaleSetsTheOpeningSize)
{
    struct Case
    {
        const char* stored;
        int width, height;
    };

    // Stored sizes are used as they are, also outside the resize limits (the
    // limits only act on a later resize); values that cannot be a window size
    // open at full size instead.
    const Case cases[] = {
        { "0.75", 750, 525 },
        { "0.873", 873, 611 },
        { "0.8730000257492065", 873, 611 },
        { "0.5", 500, 350 },
        { "1.2", 1200, 840 },
        { "4", 4000, 2800 },
        { "garbage", 1000, 700 },
        { "", 1000, 700 },
        { "0", 1000, 700 },
        { "-0.75", 1000, 700 },
        { "0.0001", 1000, 700 },
        { "4.01", 1000, 700 },
        { "1e300", 1000, 700 },
        { "inf", 1000, 700 },
        { "nan", 1000, 700 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        writeStoredScale (c.stored);

        auto& e = openEditor();
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.height);
        editor.reset();
    }
}

TEST_F (EditorSettings, ResizeIsStoredAndTheNextEditorOpensAtIt)
{
    openEditor().setSize (800, 560);
    editor.reset();

    EXPECT_EQ (storedScaleText().getDoubleValue(), (double) 0.8f);

    auto& e = openEditor();
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 800, 560));
}

TEST_F (EditorSettings, SavedThreeSecondsAfterTheLastChange)
{
    // Runs the message loop until the file holds `text` or `seconds` pass since
    // `start`; returns the seconds from `start` until then.
    const auto waitForStored = [this] (const juce::String& text, double start, double seconds)
    {
        const auto elapsed = [start]
        { return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0; };

        while (storedScaleText() != text && elapsed() < seconds)
        {
            deliverPendingMessages();
            juce::Thread::sleep (5);
        }

        return elapsed();
    };

    auto& e = openEditor();
    EXPECT_EQ (storedScaleText(), "");
    EXPECT_LT (waitForStored ("1.0", juce::Time::getMillisecondCounterHiRes(), 60.0), 60.0) << "never saved while the editor stayed open";

    // Timed from before the change: a busy machine may take a while to return
    // from setSize, and that time counts towards the delay too.
    const auto changed = juce::Time::getMillisecondCounterHiRes();
    e.setSize (750, 525);
    EXPECT_GE (waitForStored ("0.75", changed, 2.5), 2.5) << "saved before the delay";
    EXPECT_LT (waitForStored ("0.75", changed, 60.0), 60.0) << "never saved after the delay";
}

TEST_F (EditorSettings, UnwritableFolderStillOpensAtFullSize)
{
    // A folder that cannot be created: its parent is a plain file.
    const auto blocker = settingsFolder.getChildFile ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    BaseAudioProcessorEditor e (processor, blocker.getChildFile ("Tarquell"));
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    e.setSize (750, 525);
}

TEST_F (EditorSettings, TwoEditorsShareTheFileAndTheLastSaveWins)
{
    BaseAudioProcessor otherProcessor;

    auto first = std::make_unique<BaseAudioProcessorEditor> (processor, settingsFolder);
    auto second = std::make_unique<BaseAudioProcessorEditor> (otherProcessor, settingsFolder);

    first->setSize (800, 560);
    second->setSize (900, 630);

    second.reset();
    first.reset();
    EXPECT_EQ (storedScaleText().getDoubleValue(), (double) 0.8f);

    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 800);
}

TEST_F (EditorSettings, EnvironmentRedirectsTheFolderWhenNoneIsGiven)
{
    const auto redirected = settingsFolder.getChildFile ("from-environment");
    ASSERT_TRUE (redirected.createDirectory());
    const auto previous = juce::SystemStats::getEnvironmentVariable ("WENDREL_SETTINGS_FOLDER", {});
    ::setenv ("WENDREL_SETTINGS_FOLDER", redirected.getFullPathName().toRawUTF8(), 1);

    {
        BaseAudioProcessorEditor e (processor);
        e.setSize (750, 525);
    }

    if (previous.isEmpty())
        ::unsetenv ("WENDREL_SETTINGS_FOLDER");
    else
        ::setenv ("WENDREL_SETTINGS_FOLDER", previous.toRawUTF8(), 1);

    EXPECT_TRUE (redirected.getChildFile ("Tarquell.settings").existsAsFile());
}

TEST (EditorScaleFactor, OnlyUnusableValuesAreReplaced)
{
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (0.75), 0.75);
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (0.5), 0.5);
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (1.2), 1.2);
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (4.0), 4.0);
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (4.000001), 1.0);
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (0.0), 1.0);
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (-1.0), 1.0);
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (std::numeric_limits<double>::infinity()), 1.0);
    EXPECT_EQ (BaseAudioProcessorEditor::usableScaleFactor (std::numeric_limits<double>::quiet_NaN()), 1.0);
}
