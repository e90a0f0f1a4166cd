/*
 * Checks how the editor's 4x and 8x oversampling buttons relate to the three oversampling
 * parameters. Opening the editor writes nothing and shows one factor, automation while it is open
 * writes only the automated parameter, and restoring a state writes only what differs. A click
 * leaves the chosen factor as the only one on, each write as its own gesture. A ParameterLog on
 * every parameter records what a host would see, allValues snapshots every normalised value, and
 * Shown captures the two toggle states.
 */
#include "EditorFixture.h"

#include <thread>

namespace
{
constexpr auto oversamplingKey = ParamKey::oversamplingMaster;
constexpr auto fourKey = ParamKey::os4xMaster;
constexpr auto eightKey = ParamKey::os8xMaster;

/** Records what reaches the processor's parameters: every value change and
    every gesture, which is what a host sees of the editor. */
struct ParameterLog : juce::AudioProcessorParameter::Listener
{
    // The processor's parameter list is copied once and each parameter is listened to; the same
    // list turns a callback's index into a name.
    explicit ParameterLog (juce::AudioProcessor& p)
        : params (p.getParameters())
    {
        for (auto* param : params)
            param->addListener (this);
    }

    // The log removes itself from the same list, so callbacks stop before the entries are
    // destroyed.
    ~ParameterLog() override
    {
        for (auto* param : params)
            param->removeListener (this);
    }

    // Values are logged normalised, as the listener receives them, so "= 1" means fully on.
    void parameterValueChanged (int index, float value) override
    {
        entries.add (name (index) + " = " + juce::String (value));
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        // Gesture begin and end are logged in line with the values, so the order of a click's
        // writes is visible.
        entries.add (name (index) + (starting ? " begin" : " end"));
    }

    juce::String name (int index) const { return params[index]->getName (100); }
    // Entries are joined with "; " so a whole sequence compares as one string against the expected
    // text.
    juce::String text() const { return entries.joinIntoString ("; "); }

    juce::Array<juce::AudioProcessorParameter*> params;
    juce::StringArray entries;
};

// Values are stored in parameter-index order, so two snapshots compare element by element, and one
// index can be overwritten to build an expected snapshot.
std::vector<float> allValues (juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    return values;
}

struct Shown
{
    bool four, eight;
    // Shown compares the two toggle states only; operator<< prints them so a failed EXPECT_EQ
    // reads as text.
    bool operator== (const Shown& other) const { return four == other.four && eight == other.eight; }
};

std::ostream& operator<< (std::ostream& os, const Shown& s)
{
    return os << "4x " << (s.four ? "on" : "off") << ", 8x " << (s.eight ? "on" : "off");
}
} // namespace

class EditorFactorButtons : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Its tick would consume the oversampling request while these tests
        // deliver messages; they look at the request themselves.
        processor.stopTimer();
    }

    Shown shown() { return { editor->os4xButton.getToggleState(), editor->os8xButton.getToggleState() }; }

    void setFactors (float four, float eight)
    {
        setParam (fourKey, four);
        setParam (eightKey, eight);
    }
};

// Normalised values of 0.5 and up count as on. With both on, 4x is shown; 8x is shown only when 4x
// is below 0.5; neither is shown when both are off. The master value does not change what is
// shown.
TEST_F (EditorFactorButtons, OpeningWritesNothingAndShowsTheFactorInUse)
{
    struct Case
    {
        float oversampling, four, eight;
        Shown expected;
    };

    // Unsnapped normalised values too, as a host or an older state can leave them.
    const Case cases[] = {
        { 1.0f, 1.0f, 1.0f, { true, false } },
        { 0.0f, 1.0f, 1.0f, { true, false } },
        { 1.0f, 0.717f, 0.93f, { true, false } },
        { 1.0f, 0.0f, 1.0f, { false, true } },
        { 1.0f, 0.2f, 0.6f, { false, true } },
        { 1.0f, 1.0f, 0.0f, { true, false } },
        { 1.0f, 0.0f, 0.0f, { false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.oversampling) + " / " + juce::String (c.four) + " / " + juce::String (c.eight));
        setParam (oversamplingKey, c.oversampling);
        setFactors (c.four, c.eight);
        // The flag is cleared after the settings, so the final check sees it as it stands after
        // opening, delivering and closing.
        processor.oversamplingChangeRequested = false;

        const auto before = allValues (processor);
        // The log starts after the settings, so only what opening and closing the editor do is
        // recorded.
        ParameterLog log (processor);

        openEditor();
        deliverPendingMessages();
        EXPECT_EQ (shown(), c.expected);
        // Closing is inside the logged span, so a write on teardown would also fail the check.
        editor.reset();
        deliverPendingMessages();

        EXPECT_EQ (log.text(), juce::String());
        EXPECT_EQ (allValues (processor), before);
        // The request on opening stays as it was: any of the three on raises it.
        EXPECT_EQ (processor.oversamplingChangeRequested, c.oversampling >= 0.5f || c.four >= 0.5f || c.eight >= 0.5f);
    }
}

TEST_F (EditorFactorButtons, WithBothOnTheProcessorKeepsFourTimesAfterOpening)
{
    // prepareToPlay comes first so the compressors have oversamplers whose factor can be read.
    processor.prepareToPlay (48000.0, 256);
    setParam (oversamplingKey, 1.0f);
    setFactors (1.0f, 1.0f);

    openEditor();
    deliverPendingMessages();
    ASSERT_TRUE (processor.oversamplingChangeRequested);
    // The tick is run by hand because SetUp stopped the timer; it applies the raised request to
    // the compressors.
    processor.timerCallback();

    for (auto& compressor : processor.compressors)
        EXPECT_EQ (compressor.oversampler->getOversamplingFactor(), 4u);

    // Both parameters remain on; choosing 4x is done in the processor, not by writing 8x off.
    EXPECT_TRUE (isOn (fourKey));
    EXPECT_TRUE (isOn (eightKey));
}

TEST_F (EditorFactorButtons, AutomationWhileOpenWritesNoOtherParameter)
{
    struct Case
    {
        const char* what;
        float fourBefore, eightBefore;
        ParamKey::Key key;
        float value;
        Shown expected;
        // The default is true; only the case whose toggle does not change leaves the request down.
        bool raisesRequest = true;
    };

    const Case cases[] = {
        { "8x on while 4x is on", 1.0f, 0.0f, eightKey, 1.0f, { true, false } },
        { "4x on while 8x is on", 0.0f, 1.0f, fourKey, 1.0f, { true, false } },
        { "4x off while both are on", 1.0f, 1.0f, fourKey, 0.0f, { false, true } },
        // "8x" was shown off and stays off: its toggle does not change.
        { "8x off while both are on", 1.0f, 1.0f, eightKey, 0.0f, { true, false }, false },
        { "8x off while only 8x is on", 0.0f, 1.0f, eightKey, 0.0f, { false, false } },
        { "4x to an unsnapped on while 8x is on", 0.0f, 1.0f, fourKey, 0.6f, { true, false } },
    };

    // Each case runs once on the message thread and once on a separate thread that is joined
    // before messages are delivered.
    for (const bool fromAnotherThread : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + (fromAnotherThread ? ", from another thread" : ""));
            editor.reset();
            setParam (oversamplingKey, 1.0f);
            setFactors (c.fourBefore, c.eightBefore);
            openEditor();
            deliverPendingMessages();

            auto expectedValues = allValues (processor);
            // The expected snapshot is the one before the change with only the automated parameter
            // replaced.
            expectedValues[(size_t) param (c.key).getParameterIndex()] = c.value;
            processor.oversamplingChangeRequested = false;
            ParameterLog log (processor);

            if (fromAnotherThread)
                std::thread ([&]
                             { setParam (c.key, c.value); })
                    .join();
            else
                setParam (c.key, c.value);

            deliverPendingMessages();

            // Exactly one entry is expected: the automated value, with no gesture and no write to
            // the other factor.
            EXPECT_EQ (log.entries, juce::StringArray (ParamNames().at (c.key) + " = " + juce::String (c.value)));
            EXPECT_EQ (allValues (processor), expectedValues);
            EXPECT_EQ (shown(), c.expected);
            EXPECT_EQ (processor.oversamplingChangeRequested, c.raisesRequest);
        }
}

TEST_F (EditorFactorButtons, RestoringAStateWithBothOnWritesNothingMore)
{
    setParam (oversamplingKey, 1.0f);
    setFactors (1.0f, 1.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // The editor opens on 8x alone, so the restore has to change what is shown.
    setFactors (0.0f, 1.0f);
    auto& e = openEditor();
    ASSERT_TRUE (e.os8xButton.getToggleState());

    ParameterLog log (processor);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    deliverPendingMessages();

    // 8x is already 1, so only 4x is written; the master setting, unchanged, is not written
    // either.
    EXPECT_EQ (log.entries, juce::StringArray ("OS 4X Master = 1"));
    EXPECT_TRUE (isOn (fourKey));
    EXPECT_TRUE (isOn (eightKey));
    EXPECT_EQ (shown(), (Shown { true, false }));
}

TEST_F (EditorFactorButtons, AClickChoosesOneFactorAsOneGestureEach)
{
    struct Case
    {
        float four, eight;
        bool clickEight;
        const char* expectedLog;
    };

    // The clicked factor is turned on first and then the other off, each in its own begin and end
    // pair. Nothing is logged when the click asks for the state already in place.
    const Case cases[] = {
        { 1.0f, 0.0f, true, "OS 8X Master begin; OS 8X Master = 1; OS 8X Master end; OS 4X Master begin; OS 4X Master = 0; OS 4X Master end" },
        { 0.0f, 1.0f, false, "OS 4X Master begin; OS 4X Master = 1; OS 4X Master end; OS 8X Master begin; OS 8X Master = 0; OS 8X Master end" },
        // Both on, "8x" shown off: a click on it is the user's choice of 8x.
        { 1.0f, 1.0f, true, "OS 4X Master begin; OS 4X Master = 0; OS 4X Master end" },
        // Both on, a click on the "4x" that is shown: 4x alone.
        { 1.0f, 1.0f, false, "OS 8X Master begin; OS 8X Master = 0; OS 8X Master end" },
        // The factor already chosen alone: a radio button stays on.
        { 1.0f, 0.0f, false, "" },
        { 0.0f, 0.0f, false, "OS 4X Master begin; OS 4X Master = 1; OS 4X Master end" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.four) + " / " + juce::String (c.eight) + (c.clickEight ? ", click 8x" : ", click 4x"));
        editor.reset();
        setParam (oversamplingKey, 1.0f);
        setFactors (c.four, c.eight);
        auto& e = openEditor();
        deliverPendingMessages();
        processor.oversamplingChangeRequested = false;

        ParameterLog log (processor);
        click (c.clickEight ? e.os8xButton : e.os4xButton);

        EXPECT_EQ (log.text(), juce::String (c.expectedLog));
        EXPECT_EQ (isOn (fourKey), ! c.clickEight);
        EXPECT_EQ (isOn (eightKey), c.clickEight);
        EXPECT_EQ (shown(), (Shown { ! c.clickEight, c.clickEight }));
        // Every case raises the request, including the one that logs nothing.
        EXPECT_TRUE (processor.oversamplingChangeRequested);
    }
}
