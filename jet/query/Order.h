#pragma once
// How the engine orders the values of one column: no value first, then numbers by value (yes
// before no, as the engine's yes is -1), texts by the engine's collation of their folded text
// (Collation.h: case and accents ignored, ñ after n, digits by value).
#include "Table.h"

#include <vector>

namespace jet {

class ColumnOrder {
public:
    ColumnOrder(const Table& table, int column);

    bool less(int rowA, int rowB) const { return compare(rowA, rowB) < 0; }
    int compare(int rowA, int rowB) const;

    // For each row, its place among the distinct values of the column in ascending order.
    std::vector<int> ranks(const std::vector<int>& ascendingRows) const;

private:
    const TextColumn* cells_ = nullptr;  // folded text, for texts
    std::vector<double> numbers_;        // for numeric columns
    std::vector<char> isNumber_;
};

}  // namespace jet
