# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads).
set(WENDREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include("${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake")
