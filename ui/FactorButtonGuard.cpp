#include "FactorButtonGuard.h"
#include "engine/FloatEquality.h"

FactorButtonGuard::FactorButtonGuard (juce::Button& fourTimesButton,
                                      juce::Button& eightTimesButton,
                                      juce::AudioParameterBool& fourTimesParameter,
                                      juce::AudioParameterBool& eightTimesParameter)
    : buttons { &fourTimesButton, &eightTimesButton }
    , parameters { &fourTimesParameter, &eightTimesParameter }
{
    for (auto* button : buttons)
    {
        // A click then only notifies, and a notification that changed nothing
        // can only be a click: that tells the user's choice apart from a
        // parameter change reaching the toggle.
        button->setClickingTogglesState (false);
        // Still an on/off control for accessibility clients.
        button->setToggleable (true);
    }
}

FactorButtonGuard::~FactorButtonGuard()
{
    for (auto* button : buttons)
        button->removeListener (this);
}

void FactorButtonGuard::listenTo (juce::Button& button)
{
    // Listeners are called in the reverse order of registration; registering
    // again puts this listener in front of an attachment created since.
    button.removeListener (this);
    button.addListener (this);
    shown[&button == buttons[0] ? 0 : 1] = button.getToggleState();
}

void FactorButtonGuard::showUsedFactor()
{
    // "OS 4X Master" wins when both are on.
    const auto four = parameters[0]->get();
    setShown (0, four);
    setShown (1, parameters[1]->get() && ! four);
}

void FactorButtonGuard::buttonClicked (juce::Button* button)
{
    const auto index = button == buttons[0] ? (size_t) 0 : (size_t) 1;
    const auto on = button->getToggleState();

    if (on == shown[index])
    {
        // A click: the attachment, called next, finds the parameter as the
        // toggle now shows it and writes nothing more.
        choose (index);
        showUsedFactor();
        return;
    }

    shown[index] = on;

    // Switched on by code while its parameter is off (a parameter change
    // arrives with the parameter already set): a choice like a click. The
    // toggle stays as it is until the attachment has run.
    if (on && ! parameters[index]->get())
        choose (index);
}

void FactorButtonGuard::choose (size_t index)
{
    // The chosen factor first: in between both are on and the processor keeps
    // the factor it had, instead of passing through no factor at all.
    write (*parameters[index], true);
    write (*parameters[1 - index], false);
}

void FactorButtonGuard::setShown (size_t index, bool on)
{
    buttons[index]->setToggleState (on, juce::dontSendNotification);
    shown[index] = on;
}

void FactorButtonGuard::write (juce::AudioParameterBool& parameter, bool on)
{
    // Compared as the attachments compare, so that a toggle's attachment
    // finds nothing left to write after this.
    const auto target = on ? 1.0f : 0.0f;

    if (exactlyEqual (static_cast<juce::AudioProcessorParameter&> (parameter).getValue(), target))
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (target);
    parameter.endChangeGesture();
}
