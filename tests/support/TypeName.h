#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

/** The component's class as C++ spells it, for failure messages that name
    the widget under a wrong pixel or behind a repaint. */
inline juce::String typeName (const juce::Component& c)
{
    int status = 0;
    std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name != nullptr ? juce::String (name.get()) : juce::String (typeid (c).name());
}
