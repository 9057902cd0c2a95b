# The file reader: decoding with libmdb (in a child process, velk-mdbread), the wire format
# that brings a decoded table back, and the shared table cache.

# Decoding proper, without Qt: linked into the reader process and the fuzzer.
set(VELK_MDB_DECODER_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/MdbDecoder.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AccessFile.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/JetText.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/JetNumber.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/WireWriter.cpp)
add_library(velk_mdbdecode STATIC ${VELK_MDB_DECODER_SOURCES})
target_include_directories(velk_mdbdecode PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velk_mdbdecode PUBLIC PkgConfig::LIBMDB)
set_target_properties(velk_mdbdecode PROPERTIES AUTOMOC OFF)

# The reader's confinement (Sandbox.h): one for each system the reader runs on, and no reader
# without one.
if(WIN32)
  # libmdb for Windows has no GLib (Sandbox.cpp).
  set(VELK_SANDBOX_SYSTEM SandboxWindows.cpp)
  set(VELK_SANDBOX_SYSTEM_LIBS advapi32)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
  pkg_check_modules(LIBSECCOMP REQUIRED IMPORTED_TARGET libseccomp)
  set(VELK_SANDBOX_SYSTEM SandboxLinux.cpp)
  set(VELK_SANDBOX_SYSTEM_LIBS PkgConfig::GLIB PkgConfig::LIBSECCOMP)
else()
  message(FATAL_ERROR "velk-mdbread has no confinement for ${CMAKE_SYSTEM_NAME}")
endif()
add_library(velk_sandbox STATIC Sandbox.h SandboxEnd.h Sandbox.cpp ${VELK_SANDBOX_SYSTEM})
target_include_directories(velk_sandbox PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(velk_sandbox PRIVATE ${VELK_SANDBOX_SYSTEM_LIBS})
set_target_properties(velk_sandbox PROPERTIES AUTOMOC OFF)
if(VELK_SANITIZE)
  # The sanitizers' runtime makes calls of its own that the confinement must let through.
  target_compile_definitions(velk_sandbox PUBLIC VELK_SANITIZE)
endif()

add_executable(velk-mdbread mdbread/main.cpp)
target_link_libraries(velk-mdbread PRIVATE velk_mdbdecode velk_sandbox)
set_target_properties(velk-mdbread PROPERTIES AUTOMOC OFF)
target_compile_definitions(velk-mdbread PRIVATE VELK_VERSION="${PROJECT_VERSION}")
if(MINGW)
  target_link_options(velk-mdbread PRIVATE -municode)  # wmain: the arguments in UTF-16
endif()
install(TARGETS velk-mdbread RUNTIME DESTINATION ${VELK_READER_DESTINATION})

# The receiving side, in the engine library.
target_sources(velk_jet PRIVATE
    WireReader.h WireReader.cpp ReaderProcess.h ReaderProcess.cpp ReadControl.h TableCache.cpp ReaderExit.h
    ReaderProgram.h ReaderProgram.cpp ReaderLaunch.h ReaderLaunch.cpp Sandbox.h)
if(WIN32)
  target_sources(velk_jet PRIVATE ReaderJob.h ReaderJob.cpp)
endif()
if(VELK_SANITIZE)
  target_compile_definitions(velk_jet PRIVATE VELK_SANITIZE)
endif()
target_compile_definitions(velk_jet PRIVATE VELK_READER_FROM_PROGRAM="${VELK_READER_FROM_PROGRAM}")
add_dependencies(velk_jet velk-mdbread)

# Tests.
velk_add_test(tst_jettext SOURCES tests/tst_jettext.cpp LIBS velk_mdbdecode)
velk_add_test(tst_wireformat SOURCES tests/tst_wireformat.cpp LIBS velk_jet velk_mdbdecode)
velk_add_test(tst_reader SOURCES tests/tst_reader.cpp tests/ReaderFixtures.h LIBS velk_jet)
velk_add_test(tst_reader_errors SOURCES tests/tst_reader_errors.cpp tests/ReaderFixtures.h tests/WireStreams.h LIBS velk_jet velk_mdbdecode)
# What runs in the reader's place when a test needs a reader that crashes, hangs or talks nonsense.
add_executable(velk-reader-standin tests/ReaderStandIn.cpp)
set_target_properties(velk-reader-standin PROPERTIES AUTOMOC OFF)
velk_add_test(tst_reader_stops SOURCES tests/tst_reader_stops.cpp tests/ReaderFixtures.h tests/ReaderProcesses.h tests/WireStreams.h
              LIBS velk_jet velk_mdbdecode)
foreach(test tst_reader_errors tst_reader_stops)
  target_compile_definitions(${test} PRIVATE VELK_READER_STANDIN="$<TARGET_FILE:velk-reader-standin>")
  add_dependencies(${test} velk-reader-standin)
endforeach()
velk_add_test(tst_tablecache SOURCES tests/tst_tablecache.cpp tests/ReaderFixtures.h LIBS velk_jet)

# The confinement: the tests fork children of their own and run the reader, and a reader taken
# over by a file (velk-hostile-reader) for these tests and the screens' own.
add_executable(velk-hostile-reader tests/HostileReader.cpp)
target_link_libraries(velk-hostile-reader PRIVATE velk_sandbox)
set_target_properties(velk-hostile-reader PROPERTIES AUTOMOC OFF)
velk_add_test(tst_sandbox SOURCES tests/tst_sandbox.cpp tests/ReaderFixtures.h
              LIBS velk_jet velk_mdbdecode velk_sandbox ${VELK_SANDBOX_SYSTEM_LIBS})
target_compile_definitions(tst_sandbox PRIVATE
    VELK_READER="$<TARGET_FILE:velk-mdbread>" VELK_HOSTILE_READER="$<TARGET_FILE:velk-hostile-reader>")
add_dependencies(tst_sandbox velk-mdbread velk-hostile-reader)

# Benchmarks (`make bench`): never part of the default build. Their measuring helpers are shared
# with the benchmark of the screens (app/). The 50,000-book archive stays outside the repository;
# a benchmark says so and ends when it is not there.
if(VELK_BENCHMARKS)
  set(VELK_BENCH_ARCHIVE "${CMAKE_SOURCE_DIR}/../shared/fixtures/velk-bench-50k.mdb.gz" CACHE FILEPATH
      "The gzip-compressed 50,000-book Access file that `make bench` measures")
  set(VELK_BENCH_ARCHIVE_250K "${CMAKE_SOURCE_DIR}/../shared/fixtures/velk-bench-250k.mdb.gz" CACHE FILEPATH
      "A gzip-compressed 250,000-book Access file, measured too when it is there")
  add_library(velk_bench_figures STATIC EXCLUDE_FROM_ALL
      bench/BenchFigures.h bench/BenchFigures.cpp bench/AnonMemory.h bench/AnonMemory.cpp)
  target_include_directories(velk_bench_figures PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/bench)
  target_link_libraries(velk_bench_figures PUBLIC Qt6::Core)
  target_compile_definitions(velk_bench_figures PRIVATE
      VELK_BENCH_ARCHIVE="${VELK_BENCH_ARCHIVE}"
      VELK_BENCH_ARCHIVE_250K="${VELK_BENCH_ARCHIVE_250K}"
      VELK_BENCH_DIR="${CMAKE_BINARY_DIR}/bench")
  set_target_properties(velk_bench_figures PROPERTIES AUTOMOC OFF)

  add_executable(velk-bench EXCLUDE_FROM_ALL bench/main.cpp)
  target_link_libraries(velk-bench PRIVATE velk_jet velk_bench_figures)
  add_dependencies(velk-bench velk-mdbread)
endif()

# Fuzzer of the decoder (`make fuzz`, clang only).
if(VELK_FUZZ)
  add_executable(fuzz_mdb fuzz/fuzz_mdb.cpp ${VELK_MDB_DECODER_SOURCES})
  target_include_directories(fuzz_mdb PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(fuzz_mdb PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_mdb PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_mdb PRIVATE PkgConfig::LIBMDB)
  set_target_properties(fuzz_mdb PROPERTIES AUTOMOC OFF)
  add_dependencies(velk-fuzzers fuzz_mdb)
endif()
