/*
 * Turns a parsed selection formula and the report's sort keys into a jet::Statement over the
 * report's table, and runs it. Each inner list of formula.terms becomes an Or of its conditions.
 * The terms become children of the statement's top condition, whose kind is left as it is. Levels
 * with a single child are collapsed. Every condition must name the report's table and a field it
 * has. A Like needs a valid pattern; anything else is an equality with a number on an Integer or
 * Real column. Each refusal is a Spanish message naming the formula position.
 */
#include "RecordSelection.h"

#include "Like.h"

namespace reports {
namespace {

core::Result<jet::Condition> condition(const FormulaCondition& formula, const jet::Table& table,
                                       const QString& reportTable)
{
    const FieldReference& ref = formula.field;
    // The table is matched case-insensitively; a formula naming any other table is refused rather
    // than ignored.
    if (ref.table.compare(reportTable, Qt::CaseInsensitive) != 0)
        return core::Error{QStringLiteral("La fórmula de selección nombra la tabla «%1» (posición %2), pero el informe lee la tabla «%3».")
                               .arg(ref.table).arg(ref.position).arg(reportTable)};
    const int column = table.findColumn(ref.field);
    if (column < 0)
        return core::Error{QStringLiteral("La tabla «%1» no tiene el campo «%2» que nombra la fórmula de selección (posición %3).")
                               .arg(reportTable, ref.field).arg(ref.position)};

    jet::Condition c;
    // The column is named as the table spells it and with no table, so the condition reads the
    // statement's own table.
    c.field = {QString(), table.columnName(column), ref.position};
    c.value.position = formula.position;
    if (formula.kind == FormulaCondition::Kind::Like) {
        // A faulty pattern is refused here with its fault described, before the engine ever sees
        // it.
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
    // Only Integer and Real columns take a number; a text or date field is refused.
    if (type != jet::ColumnType::Integer && type != jet::ColumnType::Real)
        return core::Error{QStringLiteral("La fórmula de selección compara con un número el campo «%1», que no es numérico (posición %2).")
                               .arg(ref.field).arg(formula.position)};
    c.kind = jet::Condition::Kind::Compare;
    c.op = jet::CompareOp::Equal;
    c.value.isNumber = true;
    // The number is kept both as a value and as text: 7 gives 7.0 and "7".
    c.value.number = double(formula.number);
    c.value.text = QString::number(formula.number);
    return c;
}

}  // namespace

core::Result<jet::Statement> selectionStatement(const SelectionFormula& formula, const jet::Table& table,
                                                const QString& reportTable, const QList<SortField>& sort)
{
    jet::Statement statement;
    statement.table = table.name();
    // Each term is an Or over its conditions, and every condition in it must be valid, or the
    // whole statement is refused.
    for (const QList<FormulaCondition>& formulaTerm : formula.terms) {
        jet::Condition term;
        term.kind = jet::Condition::Kind::Or;
        for (const FormulaCondition& formulaCondition : formulaTerm) {
            core::Result<jet::Condition> c = condition(formulaCondition, table, reportTable);
            if (!c)
                return c.error();
            term.children.push_back(std::move(c).value());
        }
        // A term with one condition is added as that condition, not wrapped in an Or with one
        // child.
        statement.condition.children.push_back(term.children.size() == 1 ? std::move(term.children.front()) : std::move(term));
    }
    // A formula with no terms leaves hasCondition false, and then no condition is applied.
    statement.hasCondition = !statement.condition.children.empty();
    if (statement.condition.children.size() == 1) {
        // The lone child is moved out into a local first, because assigning a condition from its
        // own child would destroy that child during the assignment.
        jet::Condition only = std::move(statement.condition.children.front());
        statement.condition = std::move(only);
    }

    for (const SortField& key : sort) {
        // An empty table name means the report's table; a key on another table is refused just
        // like a missing field.
        const bool otherTable = !key.field.table.isEmpty() && key.field.table.compare(reportTable, Qt::CaseInsensitive) != 0;
        const int column = otherTable ? -1 : table.findColumn(key.field.field);
        if (column < 0)
            return core::Error{QStringLiteral("La tabla «%1» no tiene el campo «%2» por el que el informe ordena las fichas.")
                                   .arg(reportTable, key.field.field)};
        statement.orderBy.push_back({{QString(), table.columnName(column), 0}, key.descending});
    }
    return statement;
}

core::Result<jet::RecordSet> selectRecords(std::shared_ptr<const jet::Table> table, const QString& reportTable,
                                           const SelectionFormula& formula, const QList<SortField>& sort)
{
    const core::Result<jet::Statement> statement = selectionStatement(formula, *table, reportTable, sort);
    if (!statement)
        return statement.error();
    // The statement is built from *table before the pointer is moved into runStatement.
    return jet::runStatement(statement.value(), std::move(table));
}

core::Result<jet::RecordSet> selectRecords(std::shared_ptr<const jet::Table> table, const QString& reportTable,
                                           const SelectionFormula& formula, const QString& orderField)
{
    // A single order field becomes one ascending key with no table, which then means the report's
    // table.
    return selectRecords(std::move(table), reportTable, formula, {SortField{{QString(), orderField, 0}, false}});
}

}  // namespace reports
