#pragma once

#include <juce_core/juce_core.h>

/** The attack and release lists end in an entry that stands for automatic
    timing, the times AutoTimeAnalyser follows, rather than a number of
    milliseconds. The audio code reads every list entry as the number it
    spells, so this entry is a number that no real time uses. Hosts show the
    entry as its text, so neither ever changes.
*/
namespace AutoTimeEntry
{
constexpr float number = 9999.0f;

/** The entry's text, spelled as the layout spells every list entry. */
inline const juce::String& text()
{
    static const juce::String spelled (number, 0);
    return spelled;
}
} // namespace AutoTimeEntry
