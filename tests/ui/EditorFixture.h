#pragma once

#include "engine/BaseAudioProcessor.h"
#include "engine/ParamKeys.h"
#include "engine/ParamNames.h"
#include "ui/BaseAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>

/** A processor and its editor, with the settings file in a folder of its own
    that is removed afterwards, so no test touches the real settings. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // JUCE's timers fire from the message loop that click() runs, whenever
        // enough wall-clock time has passed: the processor's would consume an
        // oversampling request a test is about to check, or not, by chance.
        // Tests that want the processor's step call its timerCallback.
        processor.stopTimer();

        // Unique also across test processes that ctest runs in parallel.
        settingsFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("wendrel-ui-settings-" + juce::Uuid().toDashedString());
        ASSERT_TRUE (settingsFolder.createDirectory());
    }

    void TearDown() override
    {
        editor.reset();
        settingsFolder.deleteRecursively();
    }

    /** The editor with its display-paced tick and every timer stopped, for the
        same reason as the processor's: a test that wants a metering tick or a
        widget's step calls that timerCallback itself. */
    BaseAudioProcessorEditor& openEditor()
    {
        editor = std::make_unique<BaseAudioProcessorEditor> (processor, settingsFolder);
        editor->stopTicking();
        stopTimers (*editor);
        return *editor;
    }

    static void stopTimers (juce::Component& component)
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (&component))
            timer->stopTimer();

        for (auto* child : component.getChildren())
            stopTimers (*child);
    }

    juce::File settingsFile() const { return settingsFolder.getChildFile ("Tarquell.settings"); }

    void writeStoredScale (const juce::String& text)
    {
        juce::XmlElement root ("PROPERTIES");
        auto* value = root.createNewChildElement ("VALUE");
        value->setAttribute ("name", "scaleFactor");
        value->setAttribute ("val", text);
        ASSERT_TRUE (root.writeTo (settingsFile()));
    }

    /** The stored text of "scaleFactor" in the file on disk, or an empty string. */
    juce::String storedScaleText() const
    {
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                if (e->getStringAttribute ("name") == "scaleFactor")
                    return e->getStringAttribute ("val");

        return {};
    }

    juce::RangedAudioParameter& param (ParamKey::Key key)
    {
        auto* p = processor.parameters.getParameter (ParamNames().at (key));
        EXPECT_NE (p, nullptr) << key;
        return *p;
    }

    bool isOn (ParamKey::Key key) { return param (key).getValue() >= 0.5f; }

    void setParam (ParamKey::Key key, float normalised) { param (key).setValueNotifyingHost (normalised); }

    std::array<BandParameters*, 3> bands() { return { &editor->lowBand, &editor->midBand, &editor->highBand }; }

    juce::File settingsFolder;
    BaseAudioProcessor processor;
    std::unique_ptr<BaseAudioProcessorEditor> editor;
};

namespace juce
{
// The message loop's single step, from JUCE's own event code.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers every message already posted to the message thread. */
inline void deliverPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** A user's click, through the framework's own click path (which ignores a
    disabled button). */
inline void click (juce::Button& button)
{
    button.triggerClick();
    deliverPendingMessages();
}

namespace juce
{
// Readable rectangles in test failures.
inline std::ostream& operator<< (std::ostream& os, const Rectangle<int>& r)
{
    return os << "(" << r.getX() << ", " << r.getY() << ", " << r.getWidth() << ", " << r.getHeight() << ")";
}
} // namespace juce
