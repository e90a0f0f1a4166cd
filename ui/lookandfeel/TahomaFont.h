#pragma once

#include <juce_graphics/juce_graphics.h>

/** The font for every text the editor draws in "Tahoma".

    Where the system has no Tahoma (most Linux machines), the framework
    substitutes its default sans-serif face, and only in its regular weight:
    texts meant as bold Tahoma came out thin, wider and a few pixels lower.
    Tahoma-compatible faces, regular and bold, are compiled into the plug-in
    and used in its place. A system Tahoma (Windows has one) always wins;
    whether there is one is decided once per process.

    The result is named "Tahoma" either way. Bold and underlined are honoured;
    the compiled-in faces have no italic, so italic comes out upright there.
    Change its height with withHeight() or setHeight(), which keep the face:
    setting a typeface name or a style afterwards would look "Tahoma" up by
    name again and find the substitute.
*/
juce::Font tahomaFont (float height, int styleFlags = juce::Font::plain);

namespace TahomaFaces
{
/** True when the system has a typeface named "Tahoma" of its own. */
bool systemHasTahoma();

/** The compiled-in regular or bold face, or null if it is not compiled in. */
juce::Typeface::Ptr embedded (bool bold);
} // namespace TahomaFaces
