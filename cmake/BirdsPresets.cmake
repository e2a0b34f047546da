# The factory presets of source/presets, in each format's own convention, written by zorvel-presets
# (tools/presets) from the built bundles:
#   the LV2 bundle's presets/<key>.ttl, listed from its manifest.ttl (written again at install, after
#     the framework's helper has rewritten the installed manifest);
#   <build>/vst3-presets/<name>.vstpreset, installed into <prefix>/share/vst3/presets/Plovek Company/
#     Zorvel Birds/ and into the user's VST3 preset folder beside the installed bundle
#     (BIRDS_VST3_DIR/presets/…: ~/.vst3/presets/… by default), where most Linux hosts look.
set(BIRDS_VST3_PRESETS "${PROJECT_BINARY_DIR}/vst3-presets")
set(birds_vst3_presets_subfolder "presets/Plovek Company/Zorvel Birds")

# Run on every build: the framework's helper rewrites the LV2 manifest whenever the library is linked
# again or the bank beside it changes (see tools/bank), and the presets are listed after that.
add_custom_target(ZorvelBirdsPresets ALL
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${BIRDS_VST3_PRESETS}"
    COMMAND zorvel-presets lv2 "${BIRDS_LV2_BUNDLE}"
    COMMAND zorvel-presets vst3 "${BIRDS_BUNDLE}" "${BIRDS_VST3_PRESETS}"
    COMMENT "Writing the factory presets into the LV2 bundle and as .vstpreset files"
    VERBATIM)
add_dependencies(ZorvelBirdsPresets zorvel-presets ZorvelBirds_LV2 ZorvelBirds_VST3 ZorvelBirdsLv2Bank)

install(DIRECTORY "${BIRDS_VST3_PRESETS}/" DESTINATION "share/vst3/${birds_vst3_presets_subfolder}")
install(DIRECTORY "${BIRDS_VST3_PRESETS}/" DESTINATION "${BIRDS_VST3_DIR}/${birds_vst3_presets_subfolder}")
install(CODE "
    execute_process(
        COMMAND \"$<TARGET_FILE:zorvel-presets>\" lv2 \"\$ENV{DESTDIR}${BIRDS_LV2_DIR}/Zorvel Birds.lv2\"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR \"The LV2 bundle's factory presets could not be listed\")
    endif()
")
