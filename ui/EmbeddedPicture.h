#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Makes a drawable from one of the pictures compiled into the plug-in, by its
    resource identifier (for example "lowBandBG_svg").

    Never returns null: a picture that is not compiled in, or does not parse,
    gives an empty drawable, so the editor can recolour and place it like any
    other and simply shows nothing there.
*/
std::unique_ptr<juce::Drawable> createEmbeddedPicture (const char* resourceName);
