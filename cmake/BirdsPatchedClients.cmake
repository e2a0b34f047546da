# The VST3 and LV2 bundles are built with patched copies of JUCE's plug-in clients: each patch
# (juce-vst3-wrapper-state.patch, juce-lv2-client.patch, juce-lv2-parameter-ports.patch) says what it
# fixes and why. The copies
# are made at build time; the system's JUCE is not changed. Drop a patch and its call below once the
# framework fixes that client.

# Build time (cmake -P): copy the framework's file with LF line ends and apply the patches (PATCHES, a
# list separated by "|") to the copy, in order.
if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${ORIGINAL}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${COPY}.tmp" "${text}")
    string(REPLACE "|" ";" patches "${PATCHES}")
    foreach(patch IN LISTS patches)
        execute_process(
            COMMAND "${PATCH_PROGRAM}" --batch --forward --no-backup-if-mismatch --quiet "${COPY}.tmp" "${patch}"
            RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${patch} no longer applies to ${ORIGINAL}: see whether the framework fixed it")
        endif()
    endforeach()
    file(RENAME "${COPY}.tmp" "${COPY}")
    return()
endif()

find_program(BIRDS_PATCH_PROGRAM patch REQUIRED)
get_target_property(birds_juce_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)

# birds_patch_juce_client(kind source patch...): the framework's client source for `kind` (VST3, LV2)
# only includes `source` (relative to the client module); a copy patched with each patch in turn takes
# its place in that format's target. The copy's relative includes still reach the framework's headers through the
# original folder, and its warnings are silenced like those of the framework's other sources.
function(birds_patch_juce_client kind source)
    set(client "${birds_juce_modules}/juce_audio_plugin_client")
    get_filename_component(name "${source}" NAME)
    get_filename_component(folder "${client}/${source}" DIRECTORY)
    set(copy "${PROJECT_BINARY_DIR}/juce-patched/${name}")
    list(TRANSFORM ARGN PREPEND "${PROJECT_SOURCE_DIR}/cmake/" OUTPUT_VARIABLE patches)
    list(JOIN patches "|" patch_list)

    add_custom_command(OUTPUT "${copy}"
        COMMAND "${CMAKE_COMMAND}" "-DORIGINAL=${client}/${source}" "-DPATCHES=${patch_list}" "-DCOPY=${copy}"
                "-DPATCH_PROGRAM=${BIRDS_PATCH_PROGRAM}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        DEPENDS "${client}/${source}" ${patches} "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        COMMENT "Patching a copy of JUCE's ${kind} client"
        VERBATIM)

    get_target_property(sources juce_audio_plugin_client_${kind} INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE ".*/juce_audio_plugin_client_${kind}\\.cpp$" "${copy}")
    if(NOT "${copy}" IN_LIST sources)
        message(FATAL_ERROR "JUCE's ${kind} client source was not found among ${sources}")
    endif()
    set_property(TARGET juce_audio_plugin_client_${kind} PROPERTY INTERFACE_SOURCES ${sources})
    set_source_files_properties("${copy}" PROPERTIES
        GENERATED TRUE
        INCLUDE_DIRECTORIES "${folder}"
        COMPILE_OPTIONS "-w")
endfunction()

birds_patch_juce_client(VST3 VST3/juce_VST3_Wrapper.cpp juce-vst3-wrapper-state.patch)
birds_patch_juce_client(LV2 LV2/juce_LV2_Client.cpp juce-lv2-client.patch juce-lv2-parameter-ports.patch)
