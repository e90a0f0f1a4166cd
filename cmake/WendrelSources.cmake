# Every .cpp under the source folders belongs to one of our libraries, so the
# plug-in and every test agree on the lists without anyone maintaining them.
#   WENDREL_ENGINE_SOURCES  the audio engine (engine/), which needs no editor
#   WENDREL_EDITOR_SOURCES  the editor, its widgets and look-and-feels (ui/)
#   WENDREL_ENTRY_SOURCES   createEditor and createPluginFilter, where the
#                           processor meets its editor and the plug-in wrappers
file(GLOB WENDREL_ENGINE_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/engine/*.cpp")

set(WENDREL_ENTRY_SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/ui/PluginEntry.cpp")

file(GLOB WENDREL_EDITOR_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/ui/widgets/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/ui/lookandfeel/*.cpp")
list(REMOVE_ITEM WENDREL_EDITOR_SOURCES ${WENDREL_ENTRY_SOURCES})
