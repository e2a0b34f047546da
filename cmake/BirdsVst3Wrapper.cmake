# The VST3 bundle is built with a patched copy of JUCE's VST3 wrapper: juce-vst3-wrapper-state.patch
# says what it fixes and why. The copy is made at build time; the system's JUCE is not changed.
# Drop this file, its include and the patch once the framework fixes the wrapper.

# Build time (cmake -P): copy the framework's file with LF line ends and apply the patch to the copy.
if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${ORIGINAL}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${COPY}.tmp" "${text}")
    execute_process(
        COMMAND "${PATCH_PROGRAM}" --batch --forward --no-backup-if-mismatch --quiet "${COPY}.tmp" "${PATCH}"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${PATCH} no longer applies to ${ORIGINAL}: see whether the framework fixed it")
    endif()
    file(RENAME "${COPY}.tmp" "${COPY}")
    return()
endif()

find_program(BIRDS_PATCH_PROGRAM patch REQUIRED)
get_target_property(birds_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(birds_wrapper_original "${birds_juce_modules}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
set(birds_wrapper_patch "${CMAKE_CURRENT_LIST_DIR}/juce-vst3-wrapper-state.patch")
set(birds_wrapper_copy "${PROJECT_BINARY_DIR}/juce-patched/juce_VST3_Wrapper.cpp")

add_custom_command(OUTPUT "${birds_wrapper_copy}"
    COMMAND "${CMAKE_COMMAND}" "-DORIGINAL=${birds_wrapper_original}" "-DPATCH=${birds_wrapper_patch}"
            "-DCOPY=${birds_wrapper_copy}" "-DPATCH_PROGRAM=${BIRDS_PATCH_PROGRAM}" -P "${CMAKE_CURRENT_LIST_FILE}"
    DEPENDS "${birds_wrapper_original}" "${birds_wrapper_patch}" "${CMAKE_CURRENT_LIST_FILE}"
    COMMENT "Patching a copy of JUCE's VST3 wrapper"
    VERBATIM)

# The framework's VST3 source only includes the wrapper; the copy takes its place in the VST3 target.
# Its relative includes ("../utility/...") still reach the framework's headers through the original
# folder, and its warnings are silenced like those of the framework's other sources.
get_target_property(birds_vst3_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM birds_vst3_sources REPLACE ".*/juce_audio_plugin_client_VST3\\.cpp$" "${birds_wrapper_copy}")
if(NOT "${birds_wrapper_copy}" IN_LIST birds_vst3_sources)
    message(FATAL_ERROR "JUCE's VST3 wrapper source was not found among ${birds_vst3_sources}")
endif()
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${birds_vst3_sources})
set_source_files_properties("${birds_wrapper_copy}" PROPERTIES
    GENERATED TRUE
    INCLUDE_DIRECTORIES "${birds_juce_modules}/juce_audio_plugin_client/VST3"
    COMPILE_OPTIONS "-w")
