#pragma once
// `like` over a whole folded column at once: the rows whose text matches (rows with no value
// never do).
#include "LikeProgram.h"
#include "RowBits.h"
#include "Table.h"

namespace jet {

RowBits rowsWithValue(const TextColumn& column);
RowBits rowsMatching(const LikePattern::Program& pattern, const TextColumn& folded);

}  // namespace jet
