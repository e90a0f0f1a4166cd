#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A left-button mouse event at `position` in `c`'s coordinates, as JUCE
    would deliver it to `c`, stamped with `time` (tests that must not depend
    on the clock pass a fixed one). */
inline juce::MouseEvent leftButtonEventOn (juce::Component& c, juce::Point<float> position, juce::Time time = juce::Time::getCurrentTime())
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &c,
                             &c,
                             time,
                             position,
                             time,
                             1,
                             false);
}
