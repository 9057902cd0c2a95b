/*
 * Turns a parsed statement into a Query bound to one table, then selects its rows. Binder resolves
 * field names to column indexes, compiles like patterns and decides which comparisons are numeric,
 * stopping at the first unknown table or field. run evaluates the bound tree with evaluate, which
 * gives a true set and a false set and leaves rows with no value in neither. It then narrows the
 * result by within and lists the rows in key order or in ascending row order.
 */
#include "Query.h"

#include "Collation.h"
#include "Fold.h"
#include "LikeScan.h"
#include "Order.h"

#include <algorithm>
#include <optional>

namespace jet {
namespace {

class Binder {
public:
    Binder(const Statement& statement, const Table& table) : statement_(statement), table_(table) {}

    // A qualifier, when given, must name the statement's table, compared without regard to case. A
    // negative findColumn result means no such field, and both errors carry the name's place in
    // the statement.
    core::Result<int> column(const FieldName& name) const
    {
        if (!name.table.isEmpty() && name.table.compare(statement_.table, Qt::CaseInsensitive) != 0)
            return core::Error{QStringLiteral("Error en la instrucción, posición %1: la tabla «%2» de «%2.%3» no es la "
                                        "tabla «%4» de la consulta.")
                             .arg(name.position)
                             .arg(name.table, name.field, statement_.table)};
        const int col = table_.findColumn(name.field);
        if (col < 0)
            return core::Error{QStringLiteral("Error en la instrucción, posición %1: la tabla «%2» no tiene el campo «%3».")
                             .arg(name.position)
                             .arg(table_.name(), name.field)};
        return col;
    }

    // And, Or and Not bind their children in order and return the first child's error. Leaves get
    // their column, then a compiled pattern for like, or the literal's number and folded text for
    // a comparison.
    core::Result<Query::Node> bind(const Condition& c) const
    {
        Query::Node node;
        node.kind = c.kind;
        node.negated = c.negated;
        node.op = c.op;
        if (c.kind == Condition::Kind::And || c.kind == Condition::Kind::Or || c.kind == Condition::Kind::Not) {
            for (const Condition& child : c.children) {
                auto bound = bind(child);
                if (!bound)
                    return bound.error();
                node.children.push_back(std::move(bound).value());
            }
            markSearchInAnyTextColumn(node);
            return node;
        }
        const auto col = column(c.field);
        if (!col)
            return col.error();
        node.column = col.value();
        if (c.kind == Condition::Kind::Like) {
            auto pattern = LikePattern::compile(c.value.text);
            if (!pattern)
                return core::Error{QStringLiteral("Error en la instrucción, posición %1: %2")
                                 .arg(c.value.position)
                                 .arg(pattern.error().message)};
            node.pattern = std::make_shared<LikePattern>(std::move(pattern).value());
        } else if (c.kind == Condition::Kind::Compare) {
            // Numeric only when the literal is a number and the column type is numeric. For
            // example `T.Año = 1805` on a text column compares each cell's folded text with the
            // folded text '1805'.
            node.numeric = c.value.isNumber && isNumeric(table_.columnType(node.column));
            node.number = c.value.number;
            node.foldedText = foldForMatch(c.value.text.toStdString());
        }
        return node;
    }

private:
    // An `or` whose operands look for one `*text*` in each text column of the table, once each.
    void markSearchInAnyTextColumn(Query::Node& node) const
    {
        // Only an Or qualifies. Each operand must be a plain, not negated like of Contains shape
        // with the first operand's literal. The kind is tested first, so a non-like operand's
        // empty pattern is never read.
        if (node.kind != Condition::Kind::Or)
            return;
        std::vector<int> columns;
        for (const Query::Node& child : node.children) {
            if (child.kind != Condition::Kind::Like || child.negated
                || child.pattern->program().shape != LikePattern::Program::Shape::Contains
                || child.pattern->program().literal != node.children.front().pattern->program().literal)
                return;
            columns.push_back(child.column);
        }
        // The search text ends every field with a line break, which such a text cannot span.
        if (node.children.front().pattern->program().literal.find('\n') != std::string::npos)
            return;
        // After sorting, the operands' columns must equal the table's text column list entry by
        // entry, so a column searched twice or one left out keeps the ordinary evaluation.
        std::sort(columns.begin(), columns.end());
        if (columns != table_.textColumns())
            return;
        node.inAnyTextColumn = true;
        node.pattern = node.children.front().pattern;
    }

    const Statement& statement_;
    const Table& table_;
};

// Rows for which a condition is true, and rows for which it is false; the rest are unknown.
struct Truth {
    RowBits isTrue;
    RowBits isFalse;
};

// Maps a three-way order to the operator's verdict: with order -1, Less holds and GreaterEqual
// does not.
bool holds(CompareOp op, int order)
{
    switch (op) {
    case CompareOp::Equal: return order == 0;
    case CompareOp::NotEqual: return order != 0;
    case CompareOp::Less: return order < 0;
    case CompareOp::Greater: return order > 0;
    case CompareOp::LessEqual: return order <= 0;
    case CompareOp::GreaterEqual: return order >= 0;
    }
    return false;
}

// Leaf comparison rows; rows with no value are never set. In the numeric case each cell's text is
// read back with numberOf, and a cell it cannot read is not set, so with needFalse it counts as
// false.
RowBits compareRows(const Query::Node& node, const Table& table)
{
    const int rows = table.rowCount();
    RowBits bits{std::size_t(rows)};
    if (node.numeric) {
        const ColumnType type = table.columnType(node.column);
        for (int row = 0; row < rows; ++row) {
            if (table.isNull(row, node.column))
                continue;
            const std::optional<double> value = numberOf(type, table.utf8(row, node.column));
            if (value && holds(node.op, *value < node.number ? -1 : *value > node.number ? 1 : 0))
                bits.set(std::size_t(row));
        }
        return bits;
    }
    const TextColumn& folded = table.folded(node.column);
    for (int row = 0; row < rows; ++row) {
        if (folded.isNull(std::size_t(row)))
            continue;
        if (holds(node.op, compareFolded(folded.text(std::size_t(row)), node.foldedText)))
            bits.set(std::size_t(row));
    }
    return bits;
}

// When the caller has no use for the rows where the condition is false (the top of the
// condition, and every operand of an `and` or `or` there), they are not worked out, and the
// rows the caller already knows to be out (outside `within`) need not be decided either.
Truth evaluate(const Query::Node& node, const Table& table, bool needFalse, const RowBits* within)
{
    using Kind = Condition::Kind;
    if (needFalse)
        within = nullptr;
    switch (node.kind) {
    case Kind::And: {
        Truth acc = evaluate(node.children.front(), table, needFalse, within);
        for (std::size_t i = 1; i < node.children.size(); ++i) {
            // Each later operand is decided only on rows still true so far. A row false in any
            // operand is false for the and; a row unknown in some operand and false in none stays
            // in neither set.
            const Truth more = evaluate(node.children[i], table, needFalse, &acc.isTrue);
            acc.isTrue &= more.isTrue;
            if (needFalse)
                acc.isFalse |= more.isFalse;
        }
        return acc;
    }
    case Kind::Or: {
        // The one-pass search gives no false rows, so it is taken only when the caller needs none.
        if (node.inAnyTextColumn && !needFalse)
            return {rowsContaining(node.pattern->program().literal, table.searchText(), within), RowBits()};
        Truth acc = evaluate(node.children.front(), table, needFalse, within);
        for (std::size_t i = 1; i < node.children.size(); ++i) {
            // Every operand sees the same within, as the or's true rows are the union of its
            // operands'. It is false only where all operands are false.
            const Truth more = evaluate(node.children[i], table, needFalse, within);
            acc.isTrue |= more.isTrue;
            if (needFalse)
                acc.isFalse &= more.isFalse;
        }
        return acc;
    }
    case Kind::Not: {
        // Not swaps true and false, so it asks its operand for both over all rows; unknown rows
        // stay unknown.
        Truth inner = evaluate(node.children.front(), table, true, nullptr);
        return {std::move(inner.isFalse), std::move(inner.isTrue)};
    }
    case Kind::IsNull: {
        const RowBits withValue = rowsWithValue(table.folded(node.column));
        RowBits withoutValue = withValue.complementWithin(RowBits::full(withValue.rows()));
        return node.negated ? Truth{withValue, withoutValue} : Truth{withoutValue, withValue};
    }
    case Kind::Like:
    case Kind::Compare: break;
    }
    const TextColumn& folded = table.folded(node.column);
    const bool negatedLike = node.kind == Kind::Like && node.negated;
    // A negated like scans all rows because its true rows come from the complement of the matches.
    // A scan limited to within would count rows outside it as non-matching.
    RowBits matching = node.kind != Kind::Like ? compareRows(node, table)
                     : within && !negatedLike ? rowsMatching(node.pattern->program(), folded, *within)
                                              : rowsMatching(node.pattern->program(), folded);
    if (!needFalse && !negatedLike)
        return {std::move(matching), RowBits()};
    // False means a value that did not match, so rows with no value stay unknown. For not like the
    // swap makes those non-matching rows true.
    RowBits failing = matching.complementWithin(rowsWithValue(folded));
    if (negatedLike)
        std::swap(matching, failing);
    return {std::move(matching), std::move(failing)};
}

}  // namespace

// The condition is bound before the order keys, so its errors are reported first.
core::Result<Query> Query::prepare(const Statement& statement, std::shared_ptr<const Table> table)
{
    Query query;
    const Binder binder(statement, *table);
    if (statement.hasCondition) {
        auto bound = binder.bind(statement.condition);
        if (!bound)
            return bound.error();
        query.condition_ = std::move(bound).value();
        query.hasCondition_ = true;
    }
    for (const OrderKey& key : statement.orderBy) {
        const auto col = binder.column(key.field);
        if (!col)
            return col.error();
        query.keys_.push_back({col.value(), key.descending});
    }
    query.table_ = std::move(table);
    return query;
}

std::shared_ptr<const std::vector<int>> Query::run(const RowBits* within) const
{
    const Table& table = *table_;
    std::optional<RowBits> selected;
    if (hasCondition_)
        selected = evaluate(condition_, table, false, within).isTrue;
    // Leaves such as comparisons do not use within, so the result is intersected with it here.
    if (within) {
        if (selected)
            *selected &= *within;
        else
            selected = *within;
    }
    if (!keys_.empty()) {
        // rowsInOrder gives a shared list of all rows in key order; filtering it by the selection
        // keeps that order.
        const auto order = table.rowsInOrder(keys_);
        if (!selected)
            return order;  // shared, nothing to copy
        auto rows = std::make_shared<std::vector<int>>();
        rows->reserve(selected->count());
        for (const int row : *order)
            if (selected->test(std::size_t(row)))
                rows->push_back(row);
        return rows;
    }
    auto rows = std::make_shared<std::vector<int>>();
    // Without keys, rows come out by ascending number, since forEach walks the bits from the
    // lowest.
    if (selected) {
        rows->reserve(selected->count());
        selected->forEach([&](int row) { rows->push_back(row); });
    } else {
        rows->resize(std::size_t(table.rowCount()));
        for (int row = 0; row < table.rowCount(); ++row)
            (*rows)[std::size_t(row)] = row;
    }
    return rows;
}

}  // namespace jet
