#include "LikeScan.h"

#include "TextSearch.h"

#include <algorithm>
#include <thread>
#include <vector>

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

// `*text*` in rows [first, end): one search through their part of the column's arena, each hit
// mapped to its row through the offsets; a hit that runs over the end of its row does not
// count, and after a row is found the search goes on at the next row.
void scanContaining(const std::string& needle, const TextColumn& folded, std::size_t first, std::size_t end, RowBits& bits)
{
    const std::vector<std::uint64_t>& offsets = folded.offsets();
    const std::string_view text(folded.arena().data(), std::size_t(offsets[end]));
    std::size_t from = std::size_t(offsets[first]);
    std::size_t row = first;
    while (from + needle.size() <= text.size()) {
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
}

// Above this much text, the search is shared out among the machine's cores, each taking a run of
// rows (whole words of the row bitmap, so that no two threads write the same word).
constexpr std::size_t kBytesForThreads = std::size_t(8) << 20;
constexpr unsigned kMostThreads = 4;

RowBits scanContaining(const std::string& needle, const TextColumn& folded)
{
    const std::size_t rows = folded.size();
    RowBits bits(rows);
    const unsigned threads = folded.arena().size() < kBytesForThreads
        ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    const std::size_t share = (rows / threads + 63) / 64 * 64;
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t * share < rows; ++t)
        helpers.emplace_back([&, t] { scanContaining(needle, folded, t * share, std::min(rows, (t + 1) * share), bits); });
    scanContaining(needle, folded, 0, std::min(rows, share), bits);
    for (std::thread& helper : helpers)
        helper.join();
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
