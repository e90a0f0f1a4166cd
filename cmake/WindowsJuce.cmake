# Windows cross builds use Debian's JUCE package through a copy of its modules
# tree inside the build tree, so that our few fixes for MinGW-w64 apply without
# touching the installed files. Included before find_package(JUCE).
#
# Input: JUCE_DIR may name the package's CMake folder (the one holding
# JUCEConfig.cmake); by default Debian's. On return JUCE_DIR names a copy of that
# folder whose config adds the modules from the patched copy.

set(_wendrel_juce_origin "${JUCE_DIR}")
if(_wendrel_juce_origin STREQUAL "${CMAKE_BINARY_DIR}/juce/cmake")
    set(_wendrel_juce_origin "${WENDREL_JUCE_ORIGIN}")
endif()
if(NOT _wendrel_juce_origin)
    file(GLOB _wendrel_juce_origin LIST_DIRECTORIES true "/usr/lib/*/cmake/JUCE-*")
    list(GET _wendrel_juce_origin 0 _wendrel_juce_origin)
endif()
if(NOT EXISTS "${_wendrel_juce_origin}/JUCEConfig.cmake")
    message(FATAL_ERROR "JUCE's CMake config not found; pass -DJUCE_DIR=<folder holding JUCEConfig.cmake>")
endif()
set(WENDREL_JUCE_ORIGIN "${_wendrel_juce_origin}" CACHE INTERNAL "JUCE config folder the copy is made from")

file(READ "${_wendrel_juce_origin}/JUCEConfig.cmake" _wendrel_juce_config)
if(NOT _wendrel_juce_config MATCHES "set\\(JUCE_MODULES_DIR \"([^\"]+)\"")
    message(FATAL_ERROR "Cannot find the modules folder in ${_wendrel_juce_origin}/JUCEConfig.cmake")
endif()
set(_wendrel_modules_origin "${CMAKE_MATCH_1}")

set(_wendrel_juce_copy "${CMAKE_BINARY_DIR}/juce")
set(_wendrel_modules_copy "${_wendrel_juce_copy}/modules")

# Replaces one exact piece of text in a file of the copy; fails loudly if JUCE
# changed so that the fix no longer matches.
function(_wendrel_patch_juce relative_path old new)
    set(path "${_wendrel_modules_copy}/${relative_path}")
    file(READ "${path}" content)
    string(FIND "${content}" "${old}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "JUCE fix does not apply to ${relative_path}")
    endif()
    string(REPLACE "${old}" "${new}" content "${content}")
    file(WRITE "${path}" "${content}")
endfunction()

# Copy once per build tree (the stamp keeps timestamps, and with them the
# compiled JUCE objects, stable on later configures).
set(_wendrel_stamp "${_wendrel_juce_copy}/copied-from.txt")
set(_wendrel_stamp_text "${_wendrel_modules_origin}\n${_wendrel_juce_origin}\nfixes 1\n")
set(_wendrel_stamp_old "")
if(EXISTS "${_wendrel_stamp}")
    file(READ "${_wendrel_stamp}" _wendrel_stamp_old)
endif()

if(NOT _wendrel_stamp_old STREQUAL _wendrel_stamp_text)
    message(STATUS "Copying JUCE modules from ${_wendrel_modules_origin}")
    file(REMOVE_RECURSE "${_wendrel_juce_copy}")
    file(COPY "${_wendrel_modules_origin}/" DESTINATION "${_wendrel_modules_copy}")
    file(COPY "${_wendrel_juce_origin}/" DESTINATION "${_wendrel_juce_copy}/cmake")

    string(REPLACE "${_wendrel_modules_origin}" "${_wendrel_modules_copy}"
        _wendrel_juce_config "${_wendrel_juce_config}")
    file(WRITE "${_wendrel_juce_copy}/cmake/JUCEConfig.cmake" "${_wendrel_juce_config}")

    # MinGW-w64 gcc understands __uuidof on 32-bit targets too; JUCE 7.0.5 then
    # replaces it with its own fallback anyway and juce_gui_basics stops
    # compiling. Use the fallback only where the compiler lacks __uuidof.
    _wendrel_patch_juce("juce_core/native/juce_win32_ComSmartPtr.h"
        "#if (JUCE_MINGW && JUCE_32BIT) || (! defined (_MSC_VER) && ! defined (__uuidof))"
        "#if (! defined (_MSC_VER) && ! defined (__uuidof))")

    file(WRITE "${_wendrel_stamp}" "${_wendrel_stamp_text}")
endif()

# The cache may still hold JUCE's own folder from a first run.
set(JUCE_DIR "${_wendrel_juce_copy}/cmake" CACHE PATH "JUCE CMake config (patched copy)" FORCE)
unset(JUCE_MODULES_DIR CACHE)
