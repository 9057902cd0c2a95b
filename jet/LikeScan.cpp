#include "LikeScan.h"

#include "TextSearch.h"

#include <algorithm>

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

// The row holding byte `at` of the arena (the last whose start is at or before it), looked for
// from `row` on: hits come in order and mostly close together, so gallop, then halve.
std::size_t rowHolding(const std::vector<std::uint64_t>& offsets, std::size_t row, std::size_t at)
{
    const std::size_t rows = offsets.size() - 1;
    std::size_t step = 1;
    while (row + step < rows && offsets[row + step] <= at)
        step *= 2;
    const auto first = offsets.begin() + std::ptrdiff_t(row + step / 2);
    const auto last = offsets.begin() + std::ptrdiff_t(std::min(row + step, rows) + 1);
    return std::size_t(std::upper_bound(first, last, at) - offsets.begin()) - 1;
}

// Fewer rows than this share of the table are decided one by one rather than by a whole scan.
bool few(const RowBits& within)
{
    return within.count() * 4 < within.rows();
}

// `*text*`: one search through the column's whole arena, each hit mapped to its row through
// the offsets; a hit that runs over the end of its row does not count, and after a row is
// found the search goes on at the next row.
RowBits scanContaining(const std::string& needle, const TextColumn& folded)
{
    RowBits bits(folded.size());
    const std::string& arena = folded.arena();
    const std::vector<std::uint64_t>& offsets = folded.offsets();
    const std::string_view text(arena);
    std::size_t from = 0;
    std::size_t row = 0;
    while (from + needle.size() <= arena.size()) {
        const std::size_t found = findText(text.substr(from), needle);
        if (found == std::string_view::npos)
            break;
        const std::size_t at = from + found;
        row = rowHolding(offsets, row, at);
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

RowBits rowsContaining(const std::string& text, const TextColumn& folded, const RowBits* within)
{
    if (!within || !few(*within))
        return scanContaining(text, folded);
    RowBits bits(folded.size());
    within->forEach([&](int row) {
        if (!folded.isNull(std::size_t(row)) && findText(folded.text(std::size_t(row)), text) != std::string_view::npos)
            bits.set(std::size_t(row));
    });
    return bits;
}

RowBits rowsMatching(const LikePattern::Program& pattern, const TextColumn& folded)
{
    using Shape = LikePattern::Program::Shape;
    if (pattern.shape == Shape::AnyText)
        return rowsWithValue(folded);
    if (pattern.shape == Shape::Contains)
        return scanContaining(pattern.literal, folded);
    RowBits bits(folded.size());
    for (std::size_t row = 0; row < folded.size(); ++row)
        if (!folded.isNull(row) && pattern.matches(folded.text(row)))
            bits.set(row);
    return bits;
}

RowBits rowsMatching(const LikePattern::Program& pattern, const TextColumn& folded, const RowBits& within)
{
    if (!few(within))
        return rowsMatching(pattern, folded);
    RowBits bits(folded.size());
    within.forEach([&](int row) {
        if (!folded.isNull(std::size_t(row)) && pattern.matches(folded.text(std::size_t(row))))
            bits.set(std::size_t(row));
    });
    return bits;
}

}  // namespace jet
