# Installing the VST3 and LV2 bundles, each optionally with a bank where its plug-in looks first: the
# VST3 bundle's Contents/Resources, and beside the library inside the LV2 bundle. `cmake --install
# build` puts them under ~/.vst3 and ~/.lv2 unless BIRDS_VST3_DIR or BIRDS_LV2_DIR names another folder.
set(BIRDS_VST3_DIR "$ENV{HOME}/.vst3" CACHE PATH "Folder the VST3 bundle is installed into")
set(BIRDS_LV2_DIR "$ENV{HOME}/.lv2" CACHE PATH "Folder the LV2 bundle is installed into")
set(BIRDS_BANK "" CACHE FILEPATH
    "A bank file to install into the bundles and beside the app (empty: the built demo bank, if any)")

# Where the wrappers build the bundles (single-configuration builds; the project defaults to Release).
set(BIRDS_BUNDLE "${PROJECT_BINARY_DIR}/ZorvelBirds_artefacts/${CMAKE_BUILD_TYPE}/VST3/Zorvel Birds.vst3")
set(BIRDS_LV2_BUNDLE "${PROJECT_BINARY_DIR}/ZorvelBirds_artefacts/${CMAKE_BUILD_TYPE}/LV2/Zorvel Birds.lv2")

# birds_install_bank(destination [COMPONENT name]): installs BIRDS_BANK, else the built demo bank if
# there is one, into `destination`. The destination is read at install time, so it may name
# \${CMAKE_INSTALL_PREFIX}.
function(birds_install_bank destination)
    install(CODE "
        set(bank \"${BIRDS_BANK}\")
        if(NOT bank AND EXISTS \"${PROJECT_BINARY_DIR}/Zorvel Birds.bank\")
            set(bank \"${PROJECT_BINARY_DIR}/Zorvel Birds.bank\")
        endif()
        if(bank)
            file(INSTALL \"\${bank}\" DESTINATION \"${destination}\")
            message(STATUS \"Bank installed: \${bank}\")
        endif()
    " ${ARGN})
endfunction()

install(DIRECTORY "${BIRDS_BUNDLE}" DESTINATION "${BIRDS_VST3_DIR}" USE_SOURCE_PERMISSIONS)
birds_install_bank("${BIRDS_VST3_DIR}/Zorvel Birds.vst3/Contents/Resources")

# An LV2 host learns the species choice's range and labels from the Turtle files, which the framework's
# helper writes by asking the library itself: they are written again once the installed library has its
# installed bank beside it, so they list that bank's species.
install(DIRECTORY "${BIRDS_LV2_BUNDLE}" DESTINATION "${BIRDS_LV2_DIR}" USE_SOURCE_PERMISSIONS)
birds_install_bank("${BIRDS_LV2_DIR}/Zorvel Birds.lv2")
install(CODE "
    execute_process(
        COMMAND \"$<TARGET_FILE:juce_lv2_helper>\"
                \"\$ENV{DESTDIR}${BIRDS_LV2_DIR}/Zorvel Birds.lv2/$<TARGET_FILE_NAME:ZorvelBirds_LV2>\"
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR \"The LV2 bundle's Turtle files could not be written\")
    endif()
")
