# Installing the Standalone app as a desktop program, under the install prefix: ~/.local unless
# another is chosen (-DCMAKE_INSTALL_PREFIX=… when configuring, or `cmake --install build --prefix …`).
#   lib/zorvel-birds/Zorvel Birds               the program, with its bank beside it, where it looks
#   bin/zorvel-birds                            a link to the program, for the shell
#   share/applications/zorvel-birds.desktop     the desktop menu's entry
#   share/icons/hicolor/*/apps/zorvel-birds.*   the brand logo as its icon
# All of it is the install component "Standalone".
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set_property(CACHE CMAKE_INSTALL_PREFIX PROPERTY VALUE "$ENV{HOME}/.local")
endif()

# Where the Standalone wrapper builds the program.
set(BIRDS_STANDALONE_FOLDER "${PROJECT_BINARY_DIR}/ZorvelBirds_artefacts/${CMAKE_BUILD_TYPE}/Standalone")
set(birds_desktop "${PROJECT_BINARY_DIR}/desktop")

install(TARGETS ZorvelBirds_Standalone RUNTIME DESTINATION lib/zorvel-birds COMPONENT Standalone)
birds_install_bank("\${CMAKE_INSTALL_PREFIX}/lib/zorvel-birds" COMPONENT Standalone)

# The link is relative, so it holds under any prefix; it is made once here and installed as a link.
file(MAKE_DIRECTORY "${birds_desktop}")
file(CREATE_LINK "../lib/zorvel-birds/Zorvel Birds" "${birds_desktop}/zorvel-birds" SYMBOLIC)
install(FILES "${birds_desktop}/zorvel-birds" DESTINATION bin COMPONENT Standalone)

# The icon at the sizes desktops ask the hicolor theme for, rendered from the logo's drawing.
find_program(BIRDS_RSVG_CONVERT rsvg-convert REQUIRED)
set(birds_logo "${PROJECT_SOURCE_DIR}/resources/art/brand.svg")
set(birds_icons)
foreach(size 16 22 24 32 48 64 128 256 512)
    set(folder "${birds_desktop}/icons/${size}x${size}/apps")
    add_custom_command(
        OUTPUT "${folder}/zorvel-birds.png"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND "${BIRDS_RSVG_CONVERT}" --width ${size} --height ${size} --keep-aspect-ratio --format png
                --output "${folder}/zorvel-birds.png" "${birds_logo}"
        DEPENDS "${birds_logo}"
        COMMENT "Rendering the ${size} px icon"
        VERBATIM)
    list(APPEND birds_icons "${folder}/zorvel-birds.png")
endforeach()
add_custom_target(ZorvelBirdsIcons ALL DEPENDS ${birds_icons})
install(DIRECTORY "${birds_desktop}/icons/" DESTINATION share/icons/hicolor COMPONENT Standalone)
install(FILES "${birds_logo}" DESTINATION share/icons/hicolor/scalable/apps RENAME zorvel-birds.svg
        COMPONENT Standalone)

# The desktop entry names the program by the prefix it is installed under, known only at install time.
install(CODE "
    set(birds_desktop_template \"${PROJECT_SOURCE_DIR}/cmake/zorvel-birds.desktop.in\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/BirdsDesktopEntry.cmake\")
" COMPONENT Standalone)
