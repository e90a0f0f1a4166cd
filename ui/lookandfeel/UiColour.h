#pragma once

#include <juce_graphics/juce_graphics.h>

/** The interface's palette by number: colour id 1 to 14 to its colour; ids
    without an entry (2, 8, 12 and anything outside 1 to 14) give black.

    A numbered view of Palette, which names the same colours; drawing code
    uses the names.
*/
juce::Colour uiColour (int id);
