#include "RecordSelection.h"

#include "Like.h"

namespace reports {
namespace {

core::Result<jet::Condition> condition(const FormulaCondition& formula, const jet::Table& table,
                                       const QString& reportTable)
{
    const FieldReference& ref = formula.field;
    if (ref.table.compare(reportTable, Qt::CaseInsensitive) != 0)
        return core::Error{QStringLiteral("La fórmula de selección nombra la tabla «%1» (posición %2), pero el informe lee la tabla «%3».")
                               .arg(ref.table).arg(ref.position).arg(reportTable)};
    const int column = table.findColumn(ref.field);
    if (column < 0)
        return core::Error{QStringLiteral("La tabla «%1» no tiene el campo «%2» que nombra la fórmula de selección (posición %3).")
                               .arg(reportTable, ref.field).arg(ref.position)};

    jet::Condition c;
    c.field = {QString(), table.columnName(column), ref.position};
    c.value.position = formula.position;
    if (formula.kind == FormulaCondition::Kind::Like) {
        if (const std::optional<jet::PatternFault> fault = jet::findPatternFault(formula.pattern))
            return core::Error{QStringLiteral("El patrón «%1» de la fórmula de selección (posición %2) no es válido: %3")
                                   .arg(formula.pattern).arg(formula.position)
                                   .arg(jet::describePatternFault(formula.pattern, *fault))};
        c.kind = jet::Condition::Kind::Like;
        c.value.text = formula.pattern;
        return c;
    }
    // A yes/no field is numeric to the engine, but the formula's numbers name records.
    const jet::ColumnType type = table.columnType(column);
    if (type != jet::ColumnType::Integer && type != jet::ColumnType::Real)
        return core::Error{QStringLiteral("La fórmula de selección compara con un número el campo «%1», que no es numérico (posición %2).")
                               .arg(ref.field).arg(formula.position)};
    c.kind = jet::Condition::Kind::Compare;
    c.op = jet::CompareOp::Equal;
    c.value.isNumber = true;
    c.value.number = double(formula.number);
    c.value.text = QString::number(formula.number);
    return c;
}

}  // namespace

core::Result<jet::Statement> selectionStatement(const SelectionFormula& formula, const jet::Table& table,
                                                const QString& reportTable, const QString& orderField)
{
    jet::Statement statement;
    statement.table = table.name();
    for (const FormulaCondition& formulaCondition : formula.conditions) {
        core::Result<jet::Condition> c = condition(formulaCondition, table, reportTable);
        if (!c)
            return c.error();
        statement.condition.children.push_back(std::move(c).value());
    }
    statement.hasCondition = !statement.condition.children.empty();
    if (statement.condition.children.size() == 1) {
        jet::Condition only = std::move(statement.condition.children.front());
        statement.condition = std::move(only);
    }

    const int orderColumn = table.findColumn(orderField);
    if (orderColumn < 0)
        return core::Error{QStringLiteral("La tabla «%1» no tiene el campo «%2» por el que el informe ordena las fichas.")
                               .arg(reportTable, orderField)};
    statement.orderBy.push_back({{QString(), table.columnName(orderColumn), 0}, false});
    return statement;
}

core::Result<jet::RecordSet> selectRecords(std::shared_ptr<const jet::Table> table, const QString& reportTable,
                                           const SelectionFormula& formula, const QString& orderField)
{
    const core::Result<jet::Statement> statement = selectionStatement(formula, *table, reportTable, orderField);
    if (!statement)
        return statement.error();
    return jet::runStatement(statement.value(), std::move(table));
}

}  // namespace reports
