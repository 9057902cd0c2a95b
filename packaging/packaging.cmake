# How VELK is installed, by `cmake --install` and by its Debian package (`make package`): the
# program and its reader (install rules in app/ and jet/), the desktop entry, icon, AppStream
# metainfo and manual page, and the sample installation.
#
# The sample is installed among the program's own data and copied into the installation folder
# only where that folder lacks a file. dpkg replaces the files it owns at every upgrade and deletes
# them at removal, and the installation folder holds the owner's catalogue: so the package owns
# nothing in that folder, and only its postinst writes there.

set(VELK_RELEASE_DATE 2026-12-13)
set(VELK_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")
set(VELK_PACKAGE_MAINTAINER "VELK maintainers <maintainers@users.noreply.c-seed-b7fe0889.example>")
set(VELK_ICON_SIZES 16 24 32 48 64 128 256)

set(VELK_SAMPLE_DESTINATION ${CMAKE_INSTALL_DATADIR}/velk/sample)
cmake_path(ABSOLUTE_PATH VELK_SAMPLE_DESTINATION BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE VELK_SAMPLE_FULL_DIR)
cmake_path(ABSOLUTE_PATH VELK_READER_DESTINATION BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE VELK_READER_FULL_PATH)
string(APPEND VELK_READER_FULL_PATH /velk-mdbread)

set(packaging_in ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

# The sample installation, and its copy into the installation folder by `cmake --install` (the
# package's postinst does the same there, so the package leaves this component out).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/sample/ DESTINATION ${VELK_SAMPLE_DESTINATION})
install(CODE "set(VELK_SAMPLE_SOURCE \"\$ENV{DESTDIR}${VELK_SAMPLE_FULL_DIR}\")
set(VELK_FOLDER \"\$ENV{DESTDIR}${VELK_INSTALL_DIR}\")
include(\"${packaging_in}/place-sample.cmake\")"
        COMPONENT owner-folder)

if(NOT WIN32)
  configure_file(${packaging_in}/${VELK_APP_ID}.metainfo.xml.in ${packaging_out}/${VELK_APP_ID}.metainfo.xml @ONLY)
  configure_file(${packaging_in}/velk.1.in ${packaging_out}/velk.1 @ONLY)
  configure_file(${packaging_in}/changelog.in ${packaging_out}/changelog @ONLY)
  configure_file(${packaging_in}/postinst.in ${packaging_out}/postinst @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  # Debian wants the manual page and the change log compressed, without a time stamp.
  add_custom_command(OUTPUT ${packaging_out}/velk.1.gz ${packaging_out}/changelog.gz
      COMMAND gzip -9nkf ${packaging_out}/velk.1 ${packaging_out}/changelog
      DEPENDS ${packaging_out}/velk.1 ${packaging_out}/changelog)
  add_custom_target(velk-packaging-files ALL DEPENDS ${packaging_out}/velk.1.gz ${packaging_out}/changelog.gz)

  install(FILES ${packaging_in}/${VELK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_out}/${VELK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size IN LISTS VELK_ICON_SIZES)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/velk-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VELK_APP_ID}.png)
  endforeach()
  install(FILES ${packaging_out}/velk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${packaging_in}/copyright ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(WIN32)
  include(${packaging_in}/windows/windows.cmake)
  return()
endif()

# The Debian package: everything but the copy into the installation folder, with the dependencies
# that dpkg-shlibdeps finds in the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};velk;${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME};/")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"consulta del inventario de una biblioteca personal
VELK consulta el inventario de una biblioteca particular guardado en una base
de datos de Microsoft Access (VELK.mdb): fichas de libros y de publicaciones
periódicas, búsqueda por autor, título, lugar, materia, idioma y año, la ficha
completa de cada libro y la impresión de la selección o de una ficha.
.
El programa solo lee la base de datos. La biblioteca de muestra se copia en
${VELK_INSTALL_DIR} solo donde falta un archivo: el paquete nunca reemplaza ni
borra el catálogo, los informes ni los documentos de esa carpeta.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces VELK draws in, which its own links lead to (packaging/fonts/fonts.cmake), and the
# Spanish texts of Qt's own dialogs: neither is seen in the binaries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging_out}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
