#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
/** The message loop's single step, from JUCE's own event code: delivers the
    next message or window event, waiting for one unless told to return when
    none is pending. Tests and benchmarks that need a window's real event flow
    step the loop with it. */
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
