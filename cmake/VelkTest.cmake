# velk_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable, registered with CTest and run headless. Tests find their files under
# VELK_TESTDATA (the repository's testdata/ folder).
set(VELK_TESTDATA_DIR ${CMAKE_SOURCE_DIR}/testdata)

# The environment of a test run on the given Qt platform; sanitizer builds add their options.
# Leaks inside the system's libraries (fontconfig's caches held by Qt) are theirs, not ours.
function(velk_test_environment out platform)
  set(environment "QT_QPA_PLATFORM=${platform};LC_ALL=C.UTF-8")
  if(VELK_SANITIZE)
    # libxkbcommon-x11 duplicates the X server's unterminated names with strndup, which strict
    # string checks take for an overflow: they stay for everything but the X platform.
    set(asan "detect_leaks=1:abort_on_error=1")
    if(NOT platform STREQUAL "xcb")
      string(APPEND asan ":strict_string_checks=1")
    endif()
    list(APPEND environment
        "ASAN_OPTIONS=${asan}"
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/sanitizers/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  set(${out} "${environment}" PARENT_SCOPE)
endfunction()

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
  velk_test_environment(environment offscreen)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${T_TIMEOUT})
endfunction()

# velk_add_window_manager_test(<name> SOURCES <files...> LIBS <targets...>)
# A Qt Test executable run on Xvfb under openbox with the xcb platform, for what only a real
# window manager shows (frames, title bars). There is no X server on Windows: not registered there.
function(velk_add_window_manager_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(WIN32)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/testing/run-under-window-manager.sh $<TARGET_FILE:${name}>)
  velk_test_environment(environment xcb)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 120)
endfunction()
