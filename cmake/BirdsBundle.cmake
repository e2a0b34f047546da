# Installing the VST3 bundle, optionally with a bank in Contents/Resources where the plug-in looks
# first. `cmake --install build` puts it under ~/.vst3 unless BIRDS_VST3_DIR names another folder.
set(BIRDS_VST3_DIR "$ENV{HOME}/.vst3" CACHE PATH "Folder the VST3 bundle is installed into")
set(BIRDS_BANK "" CACHE FILEPATH
    "A bank file to install into the bundle and beside the app (empty: the built demo bank, if any)")

# Where the VST3 wrapper builds the bundle (single-configuration builds; the project defaults to Release).
set(BIRDS_BUNDLE "${PROJECT_BINARY_DIR}/ZorvelBirds_artefacts/${CMAKE_BUILD_TYPE}/VST3/Zorvel Birds.vst3")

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
