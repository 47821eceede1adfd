# Installs the program for Windows: one folder, as the MSI package (scripts/package-windows)
# lays it out under Program Files\Soravin:
#   Soravin.exe, soravin-check.exe               the program and the teacher's check
#   libsoravin_sound.dll                         its sound plugin, beside it
#   data\                                        the sample data folder, where the Start-menu
#                                                entry starts the program
#   licenses\                                    the program's copyright and every library's
# The libraries the program needs beside it (Qt's with its plugins, the compiler's runtime,
# SDL 2, mpg123, Sonic, uchardet) are added by scripts/package-windows from the library cache.

set(SORAVIN_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(SORAVIN_PACKAGING_BINARY_DIR "${CMAKE_BINARY_DIR}/packaging")
set(SORAVIN_MAINTAINER "Soravin maintainers")
configure_file(${SORAVIN_PACKAGING_DIR}/copyright
    ${SORAVIN_PACKAGING_BINARY_DIR}/copyright @ONLY)

install(TARGETS Soravin soravin-check RUNTIME DESTINATION .)
install(TARGETS soravin_sound LIBRARY DESTINATION . RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION data)
install(FILES ${SORAVIN_PACKAGING_BINARY_DIR}/copyright DESTINATION licenses/soravin)
