#pragma once
// `like` over a whole folded column at once: the rows whose text matches (rows with no value
// never do).
#include "LikeProgram.h"
#include "RowBits.h"
#include "Table.h"

namespace jet {

RowBits rowsWithValue(const TextColumn& column);
RowBits rowsMatching(const LikePattern::Program& pattern, const TextColumn& folded);
// The same, deciding only the rows of `within` (the others are left out): row by row when they
// are few, else by a scan of the whole column.
RowBits rowsMatching(const LikePattern::Program& pattern, const TextColumn& folded, const RowBits& within);
// The rows whose text holds `text` (already folded) somewhere, among `within` when given.
RowBits rowsContaining(const std::string& text, const TextColumn& folded, const RowBits* within = nullptr);

}  // namespace jet
