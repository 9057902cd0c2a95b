# The query side of the engine: folding for matching, `like` patterns, statements and their
# evaluation over decoded tables. Included from jet/CMakeLists.txt.
set(VELK_JET_QUERY_SOURCES
    Fold.cpp Like.cpp LikeProgram.h LikeScan.h LikeScan.cpp RowBits.h Order.h Order.cpp
    Lexer.h Lexer.cpp Statement.h Statement.cpp Query.h Query.cpp Database.cpp)
list(TRANSFORM VELK_JET_QUERY_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
target_sources(velk_jet PRIVATE ${VELK_JET_QUERY_SOURCES})

velk_add_test(tst_fold SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_fold.cpp LIBS velk_jet)
velk_add_test(tst_like SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_like.cpp LIBS velk_jet)
velk_add_test(tst_statement SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_statement.cpp LIBS velk_jet)
velk_add_test(tst_query SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/tst_query.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TableBuilder.h LIBS velk_jet)

if(VELK_FUZZ)
  add_executable(fuzz_statement ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_statement.cpp)
  target_compile_options(fuzz_statement PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_statement PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_statement PRIVATE velk_jet)
  add_dependencies(velk-fuzzers fuzz_statement)
endif()
