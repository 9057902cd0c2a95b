# velk_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, registered with CTest and run headless. Tests find their files under
# VELK_TESTDATA (the repository's testdata/ folder).
set(VELK_TESTDATA_DIR ${CMAKE_SOURCE_DIR}/testdata)

function(velk_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
      VELK_TESTDATA="${VELK_TESTDATA_DIR}"
      VELK_SAMPLE_DIR="${CMAKE_SOURCE_DIR}/sample")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT ${T_TIMEOUT})
endfunction()
