# Shared part of the MinGW-w64 toolchain files. The including file sets
# WENDREL_MINGW_TRIPLE (x86_64-w64-mingw32 or i686-w64-mingw32).
#
# Debian's posix thread-model compilers are required: the win32 thread model
# lacks std::mutex, which JUCE needs.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

set(CMAKE_C_COMPILER "${WENDREL_MINGW_TRIPLE}-gcc-posix")
set(CMAKE_CXX_COMPILER "${WENDREL_MINGW_TRIPLE}-g++-posix")
set(CMAKE_RC_COMPILER "${WENDREL_MINGW_TRIPLE}-windres")

# Libraries and headers come only from the MinGW sysroot (zlib from
# libz-mingw-w64-dev) and from WENDREL_WINDOWS_DEPS, the prefix holding the
# cross-built libjpeg and libpng; programs are the host's. JUCE's package is
# found through JUCE_DIR, which names its folder directly.
set(CMAKE_FIND_ROOT_PATH "/usr/${WENDREL_MINGW_TRIPLE}")
if(WENDREL_WINDOWS_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH "${WENDREL_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static linking, so the plug-in depends on nothing but Windows' own DLLs (the
# project also prefers static archives when it finds libraries).
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
