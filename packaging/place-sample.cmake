# `cmake --install` puts the sample installation into the installation folder as the package's
# postinst does: one file at a time, only where the folder lacks that file, so that an owner's
# catalogue, report file or document is never replaced.
#   VELK_SAMPLE_SOURCE  the installed sample folder
#   VELK_FOLDER         the installation folder
if(EXISTS "${VELK_FOLDER}" AND NOT IS_DIRECTORY "${VELK_FOLDER}")
  message(WARNING "«${VELK_FOLDER}» no es una carpeta; no se copia en ella la biblioteca de muestra.")
  return()
endif()
file(MAKE_DIRECTORY "${VELK_FOLDER}")
file(GLOB sample_files LIST_DIRECTORIES false "${VELK_SAMPLE_SOURCE}/*")
foreach(file IN LISTS sample_files)
  cmake_path(GET file FILENAME name)
  set(target "${VELK_FOLDER}/${name}")
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    message(STATUS "Kept (the owner's): ${target}")
  else()
    message(STATUS "Sample: ${target}")
    file(COPY_FILE "${file}" "${target}")
  endif()
endforeach()
