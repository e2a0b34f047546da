# How the framework's modules are compiled, and who links which copy of them.
#
# The framework compiles from source into whichever target links a module, so each program gets
# exactly one provider of it:
# - the plug-in's shared-code library (every module the instrument uses, no plug-in hosting), which the
#   VST3, LV2 and Standalone wrappers and the in-process tests, tools and benchmarks link;
# - BirdsAudioFramework (core, audio basics and audio formats alone), for the programs that need only
#   the engine and the bank: their tests, their benchmark;
# - BirdsHosting (every module, with VST3 and LV2 hosting), for the programs that load a built bundle as
#   a host does: the render tool and the hosted tests.
# Our layers below the shell (BirdsBank, BirdsEngine) compile against the framework's headers alone and
# take its code from the program that links them, so a program that links the engine with the audio
# modules alone fails to link if the engine ever reaches for anything else.

# Settings every copy is compiled with, so that our code and each provider agree on the framework's
# types.
set(birds_framework_definitions
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# The modules below the shell: the engine uses the first two, the bank all three (its entries are WAV).
set(birds_audio_modules juce_core juce_audio_basics juce_audio_formats)

# The audio modules' headers and settings, without their code.
add_library(BirdsAudioHeaders INTERFACE)
get_target_property(birds_module_path juce::juce_core INTERFACE_JUCE_MODULE_PATH)
target_include_directories(BirdsAudioHeaders INTERFACE "${birds_module_path}")
target_compile_definitions(BirdsAudioHeaders INTERFACE
    ${birds_framework_definitions}
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    LINUX=1
    $<IF:$<CONFIG:DEBUG>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>)
foreach(module IN LISTS birds_audio_modules)
    target_compile_definitions(BirdsAudioHeaders INTERFACE JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_link_libraries(BirdsAudioHeaders INTERFACE juce::juce_recommended_config_flags)

# birds_layer_library(name sources...): one of our layers below the shell, compiled as the shared-code
# library compiles its own sources, against the audio modules' headers only. Its objects go into each
# program or library that links it directly (a layer's objects are not passed on through another layer:
# a program names every layer it uses), so they sit beside the framework's code whatever the link order.
function(birds_layer_library name)
    add_library(${name} OBJECT ${ARGN})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/source")
    target_link_libraries(${name} PUBLIC BirdsAudioHeaders)
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN TRUE)
    birds_apply_warnings(${name})
endfunction()

# The audio modules' code, for programs that link neither the shared-code library nor the hosting one.
add_library(BirdsAudioFramework STATIC)
target_link_libraries(BirdsAudioFramework
    PRIVATE juce::juce_core juce::juce_audio_basics juce::juce_audio_formats
    PUBLIC BirdsAudioHeaders PkgConfig::BIRDS_CODECS)
set_target_properties(BirdsAudioFramework PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
birds_apply_warnings(BirdsAudioFramework)

# Every module with the framework's VST3 and LV2 hosting, for programs that load a built bundle. The
# plug-ins themselves never carry hosting code; the sanitizer builds build none of its programs.
add_library(BirdsHosting STATIC)
target_link_libraries(BirdsHosting
    PRIVATE juce::juce_audio_utils juce::juce_audio_processors juce::juce_audio_formats juce::juce_gui_extra
    # The system's image libraries, which Debian's framework draws with (its own targets link them).
    PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS juce::juce_recommended_config_flags PkgConfig::BIRDS_CODECS)
target_compile_definitions(BirdsHosting PUBLIC
    ${birds_framework_definitions}
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_STANDALONE_APPLICATION=1
    INTERFACE $<TARGET_PROPERTY:BirdsHosting,COMPILE_DEFINITIONS>)
target_include_directories(BirdsHosting INTERFACE $<TARGET_PROPERTY:BirdsHosting,INCLUDE_DIRECTORIES>)
set_target_properties(BirdsHosting PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
birds_apply_warnings(BirdsHosting)
