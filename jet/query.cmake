# The query side of the engine: folding for matching, `like` patterns, statements and their
# evaluation over decoded tables. Included from jet/CMakeLists.txt.
target_sources(velk_jet PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Fold.cpp)
