#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <type_traits>

namespace GuardedParameterDetail
{
/*  JUCE's parameters keep their value in a private member that only their own
    (private) setValue writes, so a parameter that must refuse some values
    cannot hand the others on to the framework's code; it writes the member
    itself. An explicit instantiation is the one place where C++ lets a
    template name a private member; these tags carry its address out, for the
    three parameter types the plug-in uses and no further.
*/
template <typename Tag, typename Tag::Pointer member>
struct Expose
{
    friend typename Tag::Pointer valueMember (Tag) { return member; }
};

struct FloatValue
{
    using Pointer = std::atomic<float> juce::AudioParameterFloat::*;
    friend Pointer valueMember (FloatValue);
};

struct ChoiceValue
{
    using Pointer = std::atomic<float> juce::AudioParameterChoice::*;
    friend Pointer valueMember (ChoiceValue);
};

struct BoolValue
{
    using Pointer = std::atomic<float> juce::AudioParameterBool::*;
    friend Pointer valueMember (BoolValue);
};

template struct Expose<FloatValue, &juce::AudioParameterFloat::value>;
template struct Expose<ChoiceValue, &juce::AudioParameterChoice::value>;
template struct Expose<BoolValue, &juce::AudioParameterBool::value>;
} // namespace GuardedParameterDetail

/** One of JUCE's parameter types that takes only usable normalised values.

    Every value on its way into a parameter passes through setValue: host
    automation and the edit controller in the plug-in wrappers,
    setValueNotifyingHost from the editor and the state restore. JUCE limits
    nothing there, and a NaN goes straight through its range conversion, so a
    single NaN from a host's automation lane became the threshold or the mix
    of a band and every output sample turned NaN. Here a NaN keeps the value
    the parameter has, and anything outside 0..1 (infinities included) is
    limited to the range's end it stands for; everything else is stored
    exactly as the framework stores it.
*/
template <typename Base>
class GuardedParameter final : public Base,
                               private juce::AudioProcessorParameter::Listener
{
public:
    template <typename... Args>
    explicit GuardedParameter (Args&&... args)
        : Base (std::forward<Args> (args)...)
    {
        // Registered first, so told last (JUCE calls the newest listener first).
        this->addListener (this);
    }

    ~GuardedParameter() override { this->removeListener (this); }

private:
    void setValue (float newValue) override
    {
        if (std::isnan (newValue))
            return;

        store (juce::jlimit (0.0f, 1.0f, newValue));
    }

    /** What the framework's own setValue does with a usable value. */
    void store (float normalised)
    {
        using namespace GuardedParameterDetail;

        if constexpr (std::is_same_v<Base, juce::AudioParameterFloat>)
        {
            this->*valueMember (FloatValue {}) = this->convertFrom0to1 (normalised);
            this->valueChanged (this->get());
        }
        else if constexpr (std::is_same_v<Base, juce::AudioParameterChoice>)
        {
            this->*valueMember (ChoiceValue {}) = this->convertFrom0to1 (normalised);
            this->valueChanged (this->getIndex());
        }
        else
        {
            static_assert (std::is_same_v<Base, juce::AudioParameterBool>);
            this->*valueMember (BoolValue {}) = normalised;
            this->valueChanged (this->get());
        }
    }

    /** JUCE tells the listeners the value it was handed, not the one kept.
        After an unusable one, they are told again, with the value that
        stands, so that no knob or button is left showing what was refused;
        a slider left holding NaN would even keep the message thread busy for
        good (NaN never equals itself, so each of its change messages posts
        the next). */
    void parameterValueChanged (int, float newValue) override
    {
        if (! (newValue >= 0.0f && newValue <= 1.0f))
            this->sendValueChangedMessageToListeners (static_cast<const juce::AudioProcessorParameter&> (*this).getValue());
    }

    void parameterGestureChanged (int, bool) override {}
};
