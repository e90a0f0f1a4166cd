# Every .cpp under the source folders belongs to the shared library, so the
# plug-in and every test agree on one list without anyone maintaining it.
file(GLOB WENDREL_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/engine/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/ui/widgets/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/ui/lookandfeel/*.cpp")
