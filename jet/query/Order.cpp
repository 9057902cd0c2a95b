/*
 * Orders a table's rows by one or more columns. ColumnOrder compares two rows of one column: cells
 * with no value come first. In numeric columns, cells that read as numbers follow by value, ahead
 * of those that do not; everything else is ordered by compareFolded on the folded text.
 * Table::ascendingOrder sorts the rows by one column once and keeps the result, and ascendingRanks
 * turns that order into one rank per row. rowsInOrder sorts on those ranks for several keys or for
 * descending ones, and keeps a few recent results.
 */
#include "Order.h"

#include "Collation.h"

#include <algorithm>
#include <numeric>

namespace jet {

// Keeps a pointer to the table's folded column, so the table must outlive this object.
ColumnOrder::ColumnOrder(const Table& table, int column) : cells_(&table.folded(column))
{
    const ColumnType type = table.columnType(column);
    if (!isNumeric(type))
        return;
    const int rows = table.rowCount();
    // Numbers are parsed once up front, so each comparison during a sort is only a lookup; rows
    // with no value or with text that does not read as a number keep flag 0.
    numbers_.assign(std::size_t(rows), 0.0);
    isNumber_.assign(std::size_t(rows), 0);
    for (int row = 0; row < rows; ++row) {
        if (table.isNull(row, column))
            continue;
        if (const std::optional<double> value = numberOf(type, table.utf8(row, column))) {
            numbers_[std::size_t(row)] = *value;
            isNumber_[std::size_t(row)] = 1;
        }
    }
}

int ColumnOrder::compare(int a, int b) const
{
    const bool nullA = cells_->isNull(std::size_t(a)), nullB = cells_->isNull(std::size_t(b));
    // Nulls sort first: if only a is null this gives -1, and two nulls tie.
    if (nullA || nullB)
        return int(nullB) - int(nullA);
    // isNumber_ stays empty for non-numeric columns, which go straight to the text comparison.
    if (!isNumber_.empty()) {
        const bool numA = isNumber_[std::size_t(a)], numB = isNumber_[std::size_t(b)];
        if (numA && numB) {
            const double x = numbers_[std::size_t(a)], y = numbers_[std::size_t(b)];
            return x < y ? -1 : y < x ? 1 : 0;
        }
        if (numA != numB)
            return numA ? -1 : 1;  // numbers before anything that does not read as one
    }
    return compareFolded(cells_->text(std::size_t(a)), cells_->text(std::size_t(b)));
}

std::vector<int> ColumnOrder::ranks(const std::vector<int>& ascendingRows) const
{
    std::vector<int> rank(ascendingRows.size());
    int current = 0;
    for (std::size_t i = 0; i < ascendingRows.size(); ++i) {
        // Equal neighbours share a rank, so ranks are dense: rows sorted as 2,0,1 with values
        // 5,5,7 get rank[2]=0, rank[0]=0 and rank[1]=1.
        if (i > 0 && compare(ascendingRows[i - 1], ascendingRows[i]) != 0)
            ++current;
        // The result is indexed by row number, so ascendingRows must hold each row of the table
        // once.
        rank[std::size_t(ascendingRows[i])] = current;
    }
    return rank;
}

// Kept with the table: the order by one column is derived once per decoded table.
std::shared_ptr<const std::vector<int>> Table::ascendingOrder(int col) const
{
    Derived& derived = derived_[std::size_t(col)];
    // call_once lets concurrent readers build the order only once per column; stable_sort keeps
    // rows that compare equal in row order.
    std::call_once(derived.ascendingOnce, [&] {
        const ColumnOrder order(*this, col);
        auto rows = std::make_shared<std::vector<int>>(std::size_t(rowCount_));
        std::iota(rows->begin(), rows->end(), 0);
        std::stable_sort(rows->begin(), rows->end(), [&](int a, int b) { return order.less(a, b); });
        derived.ascending = std::move(rows);
    });
    return derived.ascending;
}

const std::vector<int>& Table::ascendingRanks(int col) const
{
    Derived& derived = derived_[std::size_t(col)];
    // Builds the ranks from the kept ascending order, so a rank always agrees with that order.
    std::call_once(derived.ranksOnce, [&] { derived.ranks = ColumnOrder(*this, col).ranks(*ascendingOrder(col)); });
    return derived.ranks;
}

namespace {

// At most this many multi-key or descending orders are kept per table, and the oldest is dropped
// first.
constexpr std::size_t kKeptOrders = 4;

}  // namespace

std::shared_ptr<const std::vector<int>> Table::rowsInOrder(const std::vector<OrderKey>& keys) const
{
    // A single ascending key reuses the order already kept for its column.
    if (keys.size() == 1 && !keys.front().descending)
        return ascendingOrder(keys.front().column);
    {
        const std::lock_guard lock(keptOrdersMutex_);
        for (const KeptOrder& kept : keptOrders_)
            if (kept.keys == keys)
                return kept.rows;
    }
    // Ranks turn each sort comparison into integer checks instead of text comparisons.
    std::vector<const std::vector<int>*> ranks;
    for (const OrderKey& key : keys)
        ranks.push_back(&ascendingRanks(key.column));
    auto rows = std::make_shared<std::vector<int>>(std::size_t(rowCount_));
    std::iota(rows->begin(), rows->end(), 0);
    std::stable_sort(rows->begin(), rows->end(), [&](int a, int b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const int ra = (*ranks[k])[std::size_t(a)], rb = (*ranks[k])[std::size_t(b)];
            if (ra != rb)
                return keys[k].descending ? ra > rb : ra < rb;
        }
        return false;
    });
    // The lock is not held during the sort, so other lookups are not blocked by it.
    const std::lock_guard lock(keptOrdersMutex_);
    if (keptOrders_.size() == kKeptOrders)
        keptOrders_.erase(keptOrders_.begin());
    keptOrders_.push_back({keys, rows});
    return rows;
}

}  // namespace jet
