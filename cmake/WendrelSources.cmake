# Sources of the shared library, one list so the plug-in and every test agree.
set(WENDREL_SOURCES
    engine/AudioBufferFifo.cpp
    engine/BaseAudioProcessor.cpp
    engine/ParamNames.cpp
    engine/ParameterLayout.cpp
    engine/SimpleCompressor.cpp
    engine/StateIO.cpp
)
