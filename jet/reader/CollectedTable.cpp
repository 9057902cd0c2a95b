/*
 * Collects every batch a wire::Table delivers into owned rows of optional text, with the column
 * names taken in begin, so callers can look columns up by name once the table has been read.
 */
#include "CollectedTable.h"

namespace jet {

bool CollectedTable::begin(const wire::Table& table, std::uint64_t)
{
    names_.clear();
    rows_.clear();
    for (const wire::Column& column : table.columns)
        names_.push_back(column.name);
    return true;
}

bool CollectedTable::takeRows(wire::Table& table)
{
    for (std::uint64_t row = 0; row < table.rows(); ++row) {
        Row cells;
        for (const wire::Column& column : table.columns) {
            // Null flags are packed 64 rows to a word; a set bit gives an empty optional.
            if ((column.nulls[row >> 6] >> (row & 63)) & 1u)
                cells.emplace_back();
            else
                cells.emplace_back(column.arena.substr(column.offsets[row], column.offsets[row + 1] - column.offsets[row]));
        }
        rows_.push_back(std::move(cells));
    }
    // Clears the batch once it is copied, so the next batch starts again at row 0.
    table.clearRows();
    return true;
}

bool CollectedTable::end(std::uint64_t)
{
    return true;
}

int CollectedTable::column(std::string_view name) const
{
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return int(i);
    return -1;
}

}  // namespace jet
