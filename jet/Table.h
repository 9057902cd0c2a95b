#pragma once
// A decoded catalogue table: immutable once built, shared by every record set opened on it.
//
// Storage is per column: one UTF-8 arena holding every cell's text back to back, an offsets
// array (rowCount + 1 entries) and a null bitmap. Numbers are kept as their decimal text (the
// engine matches numbers through it) and yes/no values as "1" or "0"; the column type says how to
// turn the text back into a typed value. Text folded for matching (see Fold.h) and the order of a
// column are derived once per table and column, on first use, and kept with the table; any thread
// may ask for them while others read the same table.
#include <QString>
#include <QVariant>

#include <atomic>
#include <optional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

enum class ColumnType { Text, Integer, Real, Bool, DateTime };

bool isNumeric(ColumnType type);  // a number or a yes/no value
// A stored yes/no cell is yes unless it is "0" (or empty).
bool isYes(std::string_view stored);
// A stored cell of a numeric column as the engine's number: its decimal value, or -1 for yes
// and 0 for no; none for a cell that does not read as one, and for other columns.
std::optional<double> numberOf(ColumnType type, std::string_view stored);

class TextColumn {
public:
    void append(std::string_view utf8);  // one more cell holding this text
    void appendNull();                    // one more cell holding no value
    // Cells whose texts lie back to back in text: offsets from 0 to its end (one more than the
    // cells) and null bits from the first of them. The caller has checked that they agree.
    void appendCells(std::span<const std::uint64_t> offsets, std::span<const std::uint64_t> nullWords,
                     std::string_view text);
    void reserve(std::size_t cells, std::size_t bytes);

    std::size_t size() const { return offsets_.size() - 1; }
    bool isNull(std::size_t row) const { return (nulls_[row >> 6] >> (row & 63)) & 1u; }
    std::string_view text(std::size_t row) const {
        return {arena_.data() + offsets_[row], std::size_t(offsets_[row + 1] - offsets_[row])};
    }
    const std::string& arena() const { return arena_; }
    const std::vector<std::uint64_t>& offsets() const { return offsets_; }
    // The cells and the folded text built so far.
    std::size_t memoryBytes() const;

private:
    std::string arena_;
    std::vector<std::uint64_t> offsets_{0};
    std::vector<std::uint64_t> nulls_;
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    TextColumn cells;
};

class Table {
public:
    Table(QString name, std::vector<Column> columns);

    const QString& name() const { return name_; }
    int rowCount() const { return rowCount_; }
    int columnCount() const { return int(columns_.size()); }
    const QString& columnName(int col) const { return columns_[col].name; }
    ColumnType columnType(int col) const { return columns_[col].type; }
    // Exact name as the file writes it (accents, blanks, case); -1 when the table has no such field.
    int columnIndex(QStringView name) const;
    // The column a statement or a report names: the exact name first, then the name in any case;
    // -1 when the table has no such field.
    int findColumn(QStringView name) const;

    bool isNull(int row, int col) const { return columns_[col].cells.isNull(row); }
    std::string_view utf8(int row, int col) const { return columns_[col].cells.text(row); }
    // The cell as a typed value: an invalid QVariant for no value, else QString, qint64, double or bool.
    QVariant value(int row, int col) const;

    // The column's text folded for `like` matching, built on first use.
    const TextColumn& folded(int col) const;
    // Every row in ascending order of the column (see Order.h), ties in file order; built on
    // first use (defined with the ordering rule, in Order.cpp).
    std::shared_ptr<const std::vector<int>> ascendingOrder(int col) const;
    // For each row, its place among the distinct values of the column in ascending order (equal
    // values share one); built on first use, with the ascending order.
    const std::vector<int>& ascendingRanks(int col) const;

    // One key of an order: a column, ascending or not.
    struct OrderKey {
        int column = -1;
        bool descending = false;
        bool operator==(const OrderKey&) const = default;
    };
    // Every row in the order of the keys (ties in file order); the orders of the last few key
    // lists asked for are kept, so that narrowing a sorted list again costs one pass.
    std::shared_ptr<const std::vector<int>> rowsInOrder(const std::vector<OrderKey>& keys) const;

    // The text columns, in table order.
    const std::vector<int>& textColumns() const { return textColumns_; }
    // For each row, the folded text of every text column that has a value, each followed by a
    // line break: what a search in every text field looks through at once. Built on first use.
    const TextColumn& searchText() const;

    // The cells and the folded text built so far.
    std::size_t memoryBytes() const;

private:
    // What is derived from one column on first use; built once, whichever thread asks first.
    struct Derived {
        std::once_flag foldedOnce;
        std::unique_ptr<TextColumn> folded;
        std::atomic<bool> foldedBuilt{false};  // for counting memory without building
        std::once_flag ascendingOnce;
        std::shared_ptr<const std::vector<int>> ascending;
        std::once_flag ranksOnce;
        std::vector<int> ranks;
    };

    QString name_;
    std::vector<Column> columns_;
    std::vector<int> textColumns_;
    int rowCount_ = 0;
    std::unique_ptr<Derived[]> derived_;
    struct KeptOrder {
        std::vector<OrderKey> keys;
        std::shared_ptr<const std::vector<int>> rows;
    };
    mutable std::mutex keptOrdersMutex_;
    mutable std::vector<KeptOrder> keptOrders_;  // newest last
    mutable std::once_flag searchTextOnce_;
    mutable std::unique_ptr<TextColumn> searchText_;
    mutable std::atomic<bool> searchTextBuilt_{false};
};

}  // namespace jet
