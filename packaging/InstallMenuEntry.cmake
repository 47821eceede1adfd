# Run by `cmake --install`: writes the menu entry and the manual pages for the prefix being
# installed to, and compresses the manual pages and the changelog as Debian wants them.

# A GNUInstallDirs folder, as an absolute path under the prefix being installed to.
function(soravin_installed_path out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

soravin_installed_path(program "${SORAVIN_BINDIR}/Soravin")
soravin_installed_path(SORAVIN_DATA_FOLDER "${SORAVIN_DATADIR}/soravin/data")

# Exec needs quotes around a path with reserved characters; Path takes the path as it is.
if(program MATCHES "^[A-Za-z0-9/._+-]+$")
    set(SORAVIN_MENU_EXEC "${program}")
elseif(program MATCHES "[\"`$\\\\]")
    message(FATAL_ERROR "The menu entry cannot name a program at ${program}")
else()
    set(SORAVIN_MENU_EXEC "\"${program}\"")
endif()
set(SORAVIN_MENU_PATH "${SORAVIN_DATA_FOLDER}")

set(staging "${SORAVIN_PACKAGING_BINARY_DIR}/installed")
configure_file("${SORAVIN_PACKAGING_DIR}/soravin.desktop.in"
    "${staging}/${SORAVIN_APP_ID}.desktop" @ONLY)
configure_file("${SORAVIN_PACKAGING_DIR}/Soravin.1" "${staging}/Soravin.1" @ONLY)
configure_file("${SORAVIN_PACKAGING_DIR}/soravin-check.1" "${staging}/soravin-check.1" @ONLY)
configure_file("${SORAVIN_PACKAGING_BINARY_DIR}/changelog" "${staging}/changelog" COPYONLY)

# gzip -n leaves the name and time out of the header, so the same files give the same bytes.
foreach(name Soravin.1 soravin-check.1 changelog)
    execute_process(COMMAND gzip -9nf "${staging}/${name}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip ${staging}/${name} failed")
    endif()
endforeach()

soravin_installed_path(applications "${SORAVIN_DATADIR}/applications")
soravin_installed_path(man1 "${SORAVIN_MANDIR}/man1")
soravin_installed_path(doc "${SORAVIN_DOC_DIR}")
file(INSTALL "${staging}/${SORAVIN_APP_ID}.desktop" DESTINATION "${applications}")
file(INSTALL "${staging}/Soravin.1.gz" "${staging}/soravin-check.1.gz" DESTINATION "${man1}")
file(INSTALL "${staging}/changelog.gz" DESTINATION "${doc}")
