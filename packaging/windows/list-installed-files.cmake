# Writes the uninstaller's list of the program's own files (an NSIS include): a Delete for each file
# of the staged installation, then an RMDir for each of its folders, deepest first, which NSIS
# carries out only on an empty folder. A file in use, and so its folders, go at the next restart.
#   cmake -DSTAGE=<staged installation> -DOUT=<list.nsh> -P list-installed-files.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
set(folders "")
set(lines "; The program's own files, from the staged installation.\n")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" windows "${file}")
  string(APPEND lines "Delete /REBOOTOK \"$INSTDIR\\${windows}\"\n")
  cmake_path(GET file PARENT_PATH folder)
  while(folder)
    list(APPEND folders "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)  # a folder after everything inside it
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" windows "${folder}")
  string(APPEND lines "RMDir /REBOOTOK \"$INSTDIR\\${windows}\"\n")
endforeach()
file(WRITE "${OUT}" "${lines}")
