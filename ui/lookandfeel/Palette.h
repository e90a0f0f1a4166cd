#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour the interface draws with, by name: the one place a colour
    value is written. Drawing code asks for these, and where a shade is a
    fixed step from one of them (a band colour darkened for its level line,
    black brightened for a gradient end) it applies that step to the named
    entry at the point of use.

    The entries are functions rather than constants so that they can be used
    while other files' statics are being initialised: each builds its colour
    from its value and nothing else. For the same reason even the framework's
    own named colours are written here as values and not taken from
    juce::Colours.

    uiColour() is the numbered view of this same palette.
*/
namespace Palette
{
//==============================================================================
// The framework's named colours that the interface uses.

inline juce::Colour black() { return juce::Colour (0xff000000); }
inline juce::Colour white() { return juce::Colour (0xffffffff); }
inline juce::Colour grey() { return juce::Colour (0xff808080); }
inline juce::Colour whitesmoke() { return juce::Colour (0xfff5f5f5); }
inline juce::Colour indianred() { return juce::Colour (0xffcd5c5c); }
inline juce::Colour red() { return juce::Colour (0xffff0000); }
/** What a meter draws with until its owner gives it a colour. */
inline juce::Colour transparentBlack() { return juce::Colour (0x00000000); }
inline juce::Colour transparentWhite() { return juce::Colour (0x00ffffff); }

//==============================================================================
// The editor.

/** Behind everything; shows in the gaps between the panels. */
inline juce::Colour editorBackground() { return juce::Colour (0xff0b0b0c); }
/** The boxes behind the meters, the master knobs and the band display. */
inline juce::Colour editorBox() { return juce::Colour (0xff1e1f21); }
/** Caption text of the editor and the band panels, and the lit band
    "Bypass" and "OD" symbols. */
inline juce::Colour caption() { return whitesmoke().withAlpha ((juce::uint8) 0xb2); }
/** The two logos, which are drawn black in their files. */
inline juce::Colour logo() { return white().withAlpha ((juce::uint8) 0xcc); }
/** The lit "Master Bypass" symbol. */
inline juce::Colour masterBypassLit() { return whitesmoke().withAlpha ((juce::uint8) 0xe6); }
/** The interface's one accent: master meter bars, the glow of the linear
    sliders and the knob accent of the master knobs. */
inline juce::Colour accent() { return juce::Colour (0xffa0e7e5); }
/** Black at lightness 0.1: the body and bar backgrounds of the master meters,
    and the band display's outline before it is brightened. */
inline juce::Colour nearBlack() { return juce::Colour (0xff1a1a1a); }
/** Not drawn anywhere today; kept because the numbered palette has it. */
inline juce::Colour slate() { return juce::Colour (0xff222325); }

//==============================================================================
// The bands. Two sets that stay distinct: the display colours of the band
// display, the band level meters and the band pictures, and the darker knob
// colours of the band panels' knobs.

inline juce::Colour lowBandDisplay() { return juce::Colour (0xff9f545b); }
inline juce::Colour midBandDisplay() { return juce::Colour (0xff5799ef); }
inline juce::Colour highBandDisplay() { return juce::Colour (0xff38c25a); }

/** The low band's knobs take its display colour unchanged. */
inline juce::Colour lowBandKnob() { return lowBandDisplay(); }
inline juce::Colour midBandKnob() { return juce::Colour (0xff3e6daa); }
inline juce::Colour highBandKnob() { return juce::Colour (0xff288a40); }

//==============================================================================
// The band panels.

/** Top-left end of a panel's background gradient. */
inline juce::Colour panelTop() { return juce::Colour (0xff404142); }
/** Bottom-right end of a panel's background gradient. */
inline juce::Colour panelBottom() { return juce::Colour (0xff0f0f10); }
/** The rules beside "Harmonics" and between "Threshold" and "Makeup". */
inline juce::Colour panelRule() { return juce::Colour (0xff909192); }

/** The gain-reduction needle of an active band. */
inline juce::Colour needle() { return indianred().darker (0.1f); }
/** The needle of an inactive band. */
inline juce::Colour dimmedNeedle() { return indianred().darker (0.8f); }

//==============================================================================
// Controls.

/** Value arcs, glows, frames and texts of disabled controls. */
inline juce::Colour disabledControl() { return juce::Colour (0xff504b43); }
/** The lit colour the power and solo buttons start with (their owners give
    them their own). */
inline juce::Colour buttonLit() { return juce::Colour (0xffbaa680); }
/** The innermost disc of every knob. */
inline juce::Colour knobCentre() { return juce::Colour (0xff1e1e1e); }
} // namespace Palette
