#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** Makes "4x" and "8x" behave as a pair of which one is chosen, without the
    editor ever writing a parameter that the user did not choose.

    The framework's radio groups cannot do this: when a parameter change
    switches one toggle of a group on (host automation, a restored state, or
    an attachment's first update while the editor opens), the group switches
    the other one off with a notification, and that toggle's attachment then
    writes its own parameter off. With both parameters on, merely opening the
    editor moved the processor from 4x to 8x and told the host the project had
    changed. So the two toggles stay out of any radio group and follow their
    own parameters only; this listener does the rest:

    - A click does not flip these toggles by itself. The listener, registered
      after each toggle's attachment and therefore called before it, sees a
      click as a notification that changed nothing, and turns the clicked
      factor on and the other one off through their parameters, one gesture
      each. Code that switches a toggle on counts as such a choice as well.
    - The toggles show the factor that the processor uses: with both
      parameters on that is 4x, and "8x" is shown off.
*/
class FactorButtonGuard : private juce::Button::Listener
{
public:
    FactorButtonGuard (juce::Button& fourTimesButton,
                       juce::Button& eightTimesButton,
                       juce::AudioParameterBool& fourTimesParameter,
                       juce::AudioParameterBool& eightTimesParameter);
    ~FactorButtonGuard() override;

    /** Starts listening to one of the two toggles; call it right after that
        toggle's attachment is created, so that this listener runs first. */
    void listenTo (juce::Button& button);

    /** Shows the factor that the parameters select, without notifications.
        The editor calls it after the attachments have handled a change. */
    void showUsedFactor();

private:
    void buttonClicked (juce::Button* button) override;
    void choose (size_t index);
    void setShown (size_t index, bool on);
    static void write (juce::AudioParameterBool& parameter, bool on);

    std::array<juce::Button*, 2> buttons;
    std::array<juce::AudioParameterBool*, 2> parameters;
    std::array<bool, 2> shown {};

    JUCE_DECLARE_NON_COPYABLE (FactorButtonGuard)
};
