# Windows-only parts of the plug-in target: the library's version block, the
# 32-bit export names and the VST3 probe that CI runs under Wine.

# Version block of Wendrel.vst3. JUCE 7.0.5 adds none to plug-ins, and its own
# would name the product after the file; ours names the product line instead.
set(WENDREL_VERSION_COMPANY "ZAV")
set(WENDREL_VERSION_PRODUCT "Tarquell")
configure_file("${CMAKE_CURRENT_LIST_DIR}/Wendrel.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/Wendrel.rc" @ONLY)
target_sources(Wendrel_VST3 PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/Wendrel.rc")

if(MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit: GetPluginFactory is __stdcall, so gcc exports it as
    # GetPluginFactory@0, and JUCE's export pragma is for MSVC only. Hosts look up
    # the plain name; the .def file adds the decorated spelling MSVC builds export.
    target_sources(Wendrel_VST3 PRIVATE "${CMAKE_CURRENT_LIST_DIR}/Wendrel-x86.def")
    target_link_options(Wendrel_VST3 PRIVATE -Wl,--add-stdcall-alias)
endif()

if(MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_subdirectory(tests/windows)
endif()
