# Run at install time: writes the desktop entry from birds_desktop_template, with the Exec line
# naming bin/zorvel-birds under the prefix installed to (`--prefix` may differ from the configured one).

# The path is quoted whole, as the desktop-entry rules allow for any argument: inside the quotes
# \, ", ` and $ take a backslash, a % is doubled (it would start a field code), and the value's
# own escaping then doubles every backslash once more.
set(birds_exec "${CMAKE_INSTALL_PREFIX}/bin/zorvel-birds")
string(REPLACE "\\" "\\\\" birds_exec "${birds_exec}")
string(REPLACE "\"" "\\\"" birds_exec "${birds_exec}")
string(REPLACE "`" "\\`" birds_exec "${birds_exec}")
string(REPLACE "$" "\\$" birds_exec "${birds_exec}")
string(REPLACE "%" "%%" birds_exec "${birds_exec}")
string(REPLACE "\\" "\\\\" birds_exec "${birds_exec}")
set(birds_exec "\"${birds_exec}\"")

file(READ "${birds_desktop_template}" birds_entry)
string(CONFIGURE "${birds_entry}" birds_entry @ONLY)
set(birds_entry_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/zorvel-birds.desktop")
message(STATUS "Installing: ${birds_entry_file}")
file(WRITE "${birds_entry_file}" "${birds_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${birds_entry_file}")
