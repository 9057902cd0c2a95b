# The query side of the engine: folding for matching, `like` patterns, statements and their
# evaluation over decoded tables. Included from jet/CMakeLists.txt.
set(VELK_JET_QUERY_SOURCES
    Fold.cpp Collation.h Collation.cpp Like.cpp LikeProgram.h LikeScan.h LikeScan.cpp TextSearch.h TextSearch.cpp RowBits.h Order.h Order.cpp
    Lexer.h Lexer.cpp Statement.h Statement.cpp Query.h Query.cpp Database.cpp)
list(TRANSFORM VELK_JET_QUERY_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(velk_jet PRIVATE ${VELK_JET_QUERY_SOURCES})

velk_add_test(tst_fold SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_fold.cpp LIBS velk_jet)
velk_add_test(tst_collation SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_collation.cpp LIBS velk_jet)
velk_add_test(tst_like SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_like.cpp LIBS velk_jet)
velk_add_test(tst_textsearch SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_textsearch.cpp LIBS velk_jet)
velk_add_test(tst_statement SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_statement.cpp LIBS velk_jet)
velk_add_test(tst_query SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_query.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TableBuilder.h LIBS velk_jet)

# Fuzzer of the parser and the matcher (`make fuzz`, clang only): the query sources are built
# into it with coverage, without the file reader.
if(VELK_FUZZ)
  set(VELK_FUZZ_QUERY_SOURCES ${VELK_JET_QUERY_SOURCES})
  list(FILTER VELK_FUZZ_QUERY_SOURCES EXCLUDE REGEX "Database\\.cpp$")
  add_executable(fuzz_statement ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_statement.cpp
      ${VELK_FUZZ_QUERY_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/Table.cpp)
  target_include_directories(fuzz_statement PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/core)
  target_compile_options(fuzz_statement PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(fuzz_statement PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_statement PRIVATE Qt6::Core)
  add_dependencies(velk-fuzzers fuzz_statement)
endif()
