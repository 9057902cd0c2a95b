# The faces VELK draws its screens and reports in (app/BundledFonts.h): Liberation Sans regular,
# bold and italic, from Debian's fonts-liberation2 (SIL Open Font License), beside the programs
# of the build tree as they are beside the installed program. Windows gets the files themselves
# with their license; the Debian package gets links to the files of fonts-liberation2, on which
# it depends, as Debian asks of a package that uses a packaged font. Included from CMakeLists.txt.
set(VELK_FONT_FILES LiberationSans-Regular.ttf LiberationSans-Bold.ttf LiberationSans-Italic.ttf)
set(VELK_FONTS_LICENSE ${CMAKE_CURRENT_LIST_DIR}/LICENSE-LiberationSans.txt)
set(VELK_FONT_PATHS "")
foreach(font IN LISTS VELK_FONT_FILES)
  find_file(VELK_FONT_${font} ${font} PATHS /usr/share/fonts/truetype/liberation2
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  list(APPEND VELK_FONT_PATHS ${VELK_FONT_${font}})
endforeach()

add_custom_target(velk-fonts ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${VELK_FONTS_DESTINATION}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELK_FONT_PATHS} ${CMAKE_BINARY_DIR}/${VELK_FONTS_DESTINATION}
    VERBATIM)

if(WIN32)
  install(FILES ${VELK_FONT_PATHS} ${VELK_FONTS_LICENSE} DESTINATION ${VELK_FONTS_DESTINATION})
else()
  cmake_path(ABSOLUTE_PATH VELK_FONTS_DESTINATION BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
             OUTPUT_VARIABLE fonts_installed)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/fonts)
  foreach(font IN LISTS VELK_FONT_FILES)
    cmake_path(GET VELK_FONT_${font} PARENT_PATH system_folder)
    cmake_path(RELATIVE_PATH system_folder BASE_DIRECTORY ${fonts_installed} OUTPUT_VARIABLE to_system)
    file(CREATE_LINK ${to_system}/${font} ${CMAKE_BINARY_DIR}/packaging/fonts/${font} SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/fonts/${font} DESTINATION ${VELK_FONTS_DESTINATION})
  endforeach()
endif()
