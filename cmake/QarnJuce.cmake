# The JUCE modules, compiled once into one static library that everything else links.
add_library(qarn_juce STATIC)

target_link_libraries(qarn_juce
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_audio_utils
    juce::juce_opengl
  PUBLIC
    juce::juce_recommended_config_flags
    PkgConfig::QARN_IMAGE_LIBS)

target_compile_definitions(qarn_juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_ALSA=1
  JUCE_JACK=1
  JUCE_JACK_CLIENT_NAME="QARN"
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_LOG_ASSERTIONS=1
  JUCE_USE_XRANDR=1
  JUCE_USE_XINERAMA=1
  $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>)

# Re-export what the modules were compiled with, so every target agrees on class layouts.
target_include_directories(qarn_juce SYSTEM INTERFACE
  $<TARGET_PROPERTY:qarn_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(qarn_juce INTERFACE
  $<TARGET_PROPERTY:qarn_juce,COMPILE_DEFINITIONS>)
set_target_properties(qarn_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
