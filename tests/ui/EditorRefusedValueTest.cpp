#include "EditorFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

// A parameter refuses a NaN and keeps its value; the editor's controls, told
// of the NaN by the framework, must end up showing the value that stands,
// whether the NaN came on the message thread (the edit controller) or on the
// audio thread (the host's automation).

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

struct Bound
{
    const char* name;
    ParamKey::Key key;
    std::function<double (BaseAudioProcessorEditor&)> shown;
};

std::vector<Bound> boundControls()
{
    return {
        { "threshold (slider)", bandKey (BandParam::threshold, 0), [] (BaseAudioProcessorEditor& e)
          { return e.lowBand.thresholdSlider.getValue(); } },
        { "ratio (list knob)", bandKey (BandParam::ratio, 1), [] (BaseAudioProcessorEditor& e)
          { return e.midBand.ratioSlider.getValue(); } },
        { "mix (slider)", bandKey (BandParam::mix, 2), [] (BaseAudioProcessorEditor& e)
          { return e.highBand.mixSlider.getValue(); } },
        { "low-mid crossover (slider)", ParamKey::lowMidCrossover, [] (BaseAudioProcessorEditor& e)
          { return e.lowCrossoverSlider.getValue(); } },
        { "bypass (toggle)", bandKey (BandParam::bypass, 0), [] (BaseAudioProcessorEditor& e)
          { return e.lowBand.bypassButton.getToggleState() ? 1.0 : 0.0; } },
        { "solo (toggle)", bandKey (BandParam::solo, 2), [] (BaseAudioProcessorEditor& e)
          { return e.highBand.soloButton.getToggleState() ? 1.0 : 0.0; } },
    };
}
} // namespace

class EditorRefusedValue : public EditorFixture
{
};

TEST_F (EditorRefusedValue, ControlsShowTheValueThatStands)
{
    auto& e = openEditor();

    for (const auto& control : boundControls())
    {
        for (const bool fromAudioThread : { false, true })
        {
            SCOPED_TRACE (std::string (control.name) + (fromAudioThread ? ", audio thread" : ", message thread"));
            auto& p = param (control.key);

            // Toggles stand on (a NaN reads as off); the others inside their range.
            p.setValueNotifyingHost (p.isBoolean() ? 1.0f : 0.7f);
            deliverPendingMessages();
            const auto standing = control.shown (e);

            if (fromAudioThread)
            {
                std::thread ([&p]
                             { p.setValueNotifyingHost (notANumber); })
                    .join();
            }
            else
            {
                // The attachment sets its control at once on this thread. A
                // slider left holding NaN would never let the message thread
                // rest again (NaN never equals itself, so each change message
                // posts the next), so this is checked before any is delivered.
                p.setValueNotifyingHost (notANumber);
                ASSERT_EQ (control.shown (e), standing);
            }

            deliverPendingMessages();

            EXPECT_TRUE (std::isfinite (p.getValue()));
            EXPECT_EQ (control.shown (e), standing);
        }
    }
}
