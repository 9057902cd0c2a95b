# How VELK is installed on Windows, and its installer (target velk-installer, `make windows`):
# velk.exe and velk-mdbread.exe with everything they load beside them in bin\ (there is no
# windeployqt in this Qt): Qt's libraries, the plugins for the windows platform and the JPEG, GIF
# and icon pictures, Qt's Spanish texts, the GCC runtime of mingw-w64 (libmdb is linked into the
# reader itself: jet/reader/CMakeLists.txt); qt.conf tells Qt to look there. The fonts and their
# license go to share\velk\fonts (packaging/fonts/fonts.cmake). Included from packaging.cmake.

foreach(module Core Gui Widgets PrintSupport)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
foreach(format QJpegPlugin QGifPlugin QICOPlugin)
  install(FILES $<TARGET_FILE:Qt6::${format}> DESTINATION ${CMAKE_INSTALL_BINDIR}/imageformats)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})

# Qt's own texts in Spanish (its dialogs' buttons): the same for every system, taken from Debian's
# qt6-translations-l10n of the same Qt version.
find_file(VELK_QT_SPANISH qtbase_es.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${VELK_QT_SPANISH} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  find_file(VELK_RUNTIME_${dll} ${dll} PATHS ${VELK_WIN_SDK}/runtime NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  install(FILES ${VELK_RUNTIME_${dll}} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The installer, velk-setup-VERSION.exe: the installed tree staged in the build folder, the list
# of its files for the uninstaller, then makensis.
find_program(VELK_MAKENSIS makensis REQUIRED)
set(VELK_STAGE ${CMAKE_BINARY_DIR}/windows-stage)
set(VELK_SETUP ${CMAKE_BINARY_DIR}/velk-setup-${PROJECT_VERSION}.exe)
string(REGEX REPLACE "[/\\\\]$" "" VELK_DATA_DIR "${VELK_INSTALL_DIR}")
string(REPLACE "/" "\\" VELK_DATA_DIR "${VELK_DATA_DIR}")
# The name of a running VELK's mark, for check-installer.sh, which builds a next version.
file(WRITE ${CMAKE_BINARY_DIR}/windows-running-mark.txt "${VELK_RUNNING_MARK}\n")
add_custom_target(velk-installer
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELK_STAGE}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${VELK_STAGE} --component velk --strip
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${VELK_STAGE} -DOUT=${CMAKE_BINARY_DIR}/windows-installed-files.nsh
            -P ${CMAKE_CURRENT_LIST_DIR}/list-installed-files.cmake
    COMMAND ${VELK_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DSTAGE=${VELK_STAGE} -DDATADIR=${VELK_DATA_DIR}
            -DRUNNING_MARK=${VELK_RUNNING_MARK}
            -DFILELIST=${CMAKE_BINARY_DIR}/windows-installed-files.nsh -DICON=${CMAKE_SOURCE_DIR}/assets/icons/velk.ico
            -DOUTFILE=${VELK_SETUP} ${CMAKE_CURRENT_LIST_DIR}/velk-setup.nsi
    DEPENDS velk velk-mdbread velk-fonts
    COMMENT "Instalador ${VELK_SETUP}"
    VERBATIM)
