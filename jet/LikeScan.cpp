#include "LikeScan.h"

#include <algorithm>
#include <cstring>

namespace jet {

RowBits rowsWithValue(const TextColumn& column)
{
    RowBits bits(column.size());
    for (std::size_t row = 0; row < column.size(); ++row)
        if (!column.isNull(row))
            bits.set(row);
    return bits;
}

namespace {

// `*text*`: one search through the column's whole arena, each hit mapped to its row through
// the offsets; a hit that runs over the end of its row does not count, and after a row is
// found the search goes on at the next row.
RowBits rowsContaining(const std::string& needle, const TextColumn& folded)
{
    RowBits bits(folded.size());
    const std::string& arena = folded.arena();
    const std::vector<std::uint64_t>& offsets = folded.offsets();
    const char* const base = arena.data();
    std::size_t from = 0;
    std::size_t row = 0;
    while (from + needle.size() <= arena.size()) {
        const void* hit = memmem(base + from, arena.size() - from, needle.data(), needle.size());
        if (!hit)
            break;
        const std::size_t at = std::size_t(static_cast<const char*>(hit) - base);
        // The row holding byte `at`: the last whose start is at or before it.
        row = std::size_t(std::upper_bound(offsets.begin() + std::ptrdiff_t(row) + 1, offsets.end(), at)
                          - offsets.begin())
            - 1;
        if (at + needle.size() <= offsets[row + 1]) {
            bits.set(row);
            from = offsets[row + 1];
        } else {
            from = at + 1;
        }
    }
    return bits;
}

}  // namespace

RowBits rowsMatching(const LikePattern::Program& pattern, const TextColumn& folded)
{
    using Shape = LikePattern::Program::Shape;
    if (pattern.shape == Shape::AnyText)
        return rowsWithValue(folded);
    if (pattern.shape == Shape::Contains)
        return rowsContaining(pattern.literal, folded);
    RowBits bits(folded.size());
    for (std::size_t row = 0; row < folded.size(); ++row)
        if (!folded.isNull(row) && pattern.matches(folded.text(row)))
            bits.set(row);
    return bits;
}

}  // namespace jet
