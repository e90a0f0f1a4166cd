#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** The one place where parameter ids are spelled.

    Code names a parameter by an integer key and looks the id up here with the
    map's throwing `at`; the id text is also the parameter's display name and its
    key in the saved state, so the texts must never change. Keys 14-16 and 35-40
    are table-only entries that no parameter uses. ParamKey (ParamKeys.h) gives
    every key a name, and bandKey() one band's key of a triple.
*/
const std::map<int, juce::String>& ParamNames();
