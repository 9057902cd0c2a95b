#include "RecordSelection.h"

#include "Like.h"

#include <algorithm>
#include <optional>

namespace reports {
namespace {

bool isNumeric(jet::ColumnType type)
{
    return type == jet::ColumnType::Integer || type == jet::ColumnType::Real;
}

struct BoundCondition {
    FormulaCondition::Kind kind;
    int column = -1;
    jet::ColumnType type = jet::ColumnType::Text;
    std::optional<jet::LikePattern> pattern;
    qint64 number = 0;
};

core::Result<BoundCondition> bind(const jet::RecordSet& records, const QString& tableName, const FormulaCondition& condition)
{
    const FieldReference& ref = condition.field;
    if (ref.table.compare(tableName, Qt::CaseInsensitive) != 0)
        return core::Error{QStringLiteral("La fórmula de selección nombra la tabla «%1» (posición %2), pero el informe lee la tabla «%3».")
                              .arg(ref.table).arg(ref.position).arg(tableName)};
    BoundCondition bound{condition.kind};
    bound.column = findField(records, ref.field);
    if (bound.column < 0)
        return core::Error{QStringLiteral("La tabla «%1» no tiene el campo «%2» que nombra la fórmula de selección (posición %3).")
                              .arg(tableName, ref.field).arg(ref.position)};
    bound.type = records.table()->columnType(bound.column);
    if (condition.kind == FormulaCondition::Kind::Like) {
        core::Result<jet::LikePattern> pattern = jet::LikePattern::compile(condition.pattern);
        if (!pattern)
            return core::Error{QStringLiteral("El patrón «%1» de la fórmula de selección (posición %2) no es válido: %3")
                                  .arg(condition.pattern).arg(condition.position).arg(pattern.error())};
        bound.pattern = std::move(pattern).value();
    } else {
        if (!isNumeric(bound.type))
            return core::Error{QStringLiteral("La fórmula de selección compara con un número el campo «%1», que no es numérico (posición %2).")
                                  .arg(ref.field).arg(condition.position)};
        bound.number = condition.number;
    }
    return bound;
}

bool holds(const jet::Table& table, int row, const BoundCondition& condition)
{
    if (table.isNull(row, condition.column))
        return false;
    if (condition.kind == FormulaCondition::Kind::Like)
        return condition.pattern->matchesFolded(table.folded(condition.column).text(std::size_t(row)));
    const QVariant value = table.value(row, condition.column);
    if (condition.type == jet::ColumnType::Integer)
        return value.toLongLong() == condition.number;
    return value.toDouble() == double(condition.number);
}

// Sort keys of one column: a null flag, then a number or a text.
struct OrderKey {
    bool null = true;
    double number = 0;
    QString text;
};

}  // namespace

int findField(const jet::RecordSet& records, QStringView name)
{
    const int exact = records.fieldIndex(name);
    if (exact >= 0)
        return exact;
    for (int field = 0; field < records.fieldCount(); ++field)
        if (records.fieldName(field).compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return -1;
}

int findField(const jet::RecordSet& records, const QStringList& names)
{
    for (const QString& name : names) {
        const int field = findField(records, name);
        if (field >= 0)
            return field;
    }
    return -1;
}

core::Result<std::vector<int>> selectRecords(const jet::RecordSet& records, const QString& tableName,
                                            const SelectionFormula& formula, const QString& orderField)
{
    if (!records.table())
        return std::vector<int>{};
    const jet::Table& table = *records.table();

    std::vector<BoundCondition> conditions;
    for (const FormulaCondition& condition : formula.conditions) {
        core::Result<BoundCondition> bound = bind(records, tableName, condition);
        if (!bound)
            return core::Error{bound.error()};
        conditions.push_back(std::move(bound).value());
    }
    const int orderColumn = findField(records, orderField);
    if (orderColumn < 0)
        return core::Error{QStringLiteral("La tabla «%1» no tiene el campo «%2» por el que el informe ordena las fichas.")
                              .arg(tableName, orderField)};

    std::vector<int> selected;
    for (int record = 0; record < records.recordCount(); ++record) {
        const int row = records.tableRow(record);
        if (std::all_of(conditions.begin(), conditions.end(),
                        [&](const BoundCondition& c) { return holds(table, row, c); }))
            selected.push_back(record);
    }

    const bool numericOrder = isNumeric(table.columnType(orderColumn));
    std::vector<OrderKey> keys(std::size_t(records.recordCount()));
    for (int record : selected) {
        OrderKey& key = keys[std::size_t(record)];
        key.null = records.isNull(record, orderColumn);
        if (key.null)
            continue;
        if (numericOrder)
            key.number = records.value(record, orderColumn).toDouble();
        else
            key.text = records.text(record, orderColumn);
    }
    std::stable_sort(selected.begin(), selected.end(), [&](int a, int b) {
        const OrderKey& ka = keys[std::size_t(a)];
        const OrderKey& kb = keys[std::size_t(b)];
        if (ka.null != kb.null)
            return ka.null;
        return numericOrder ? ka.number < kb.number : ka.text.compare(kb.text, Qt::CaseInsensitive) < 0;
    });
    return selected;
}

}  // namespace reports
