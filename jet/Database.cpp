/*
 * Turns a record source into a record set. The text is parsed into a Statement and the named table
 * is loaded through loadTable. A bare table name gives every row in file order. Otherwise the
 * statement's fields are checked against the table before Query prepares and runs it. runStatement
 * is also the way in for a table already decoded, and it can be narrowed to a given list of rows.
 */
#include "Database.h"

#include "Faults.h"
#include "Query.h"
#include "RowBits.h"
#include "Statement.h"
#include "TableCache.h"

#include <QDir>

namespace jet {

namespace {

// The first field of the statement's own table that the table does not have, if any.
const FieldName* missingField(const Condition& condition, const Statement& statement, const Table& table)
{
    // Children are searched first, depth first, so the missing field reported is the first one in
    // the condition tree's order.
    for (const Condition& child : condition.children)
        if (const FieldName* missing = missingField(child, statement, table))
            return missing;
    // Only like, compare and is-null conditions name a field; a condition of any other kind is
    // judged by its children alone.
    const bool namesAField = condition.kind == Condition::Kind::Like || condition.kind == Condition::Kind::Compare
                             || condition.kind == Condition::Kind::IsNull;
    const FieldName& field = condition.field;
    // A field with no table prefix, or with the statement's table in any case, is checked; fields
    // prefixed with another table are not checked here.
    const bool ofThisTable = field.table.isEmpty() || field.table.compare(statement.table, Qt::CaseInsensitive) == 0;
    return namesAField && ofThisTable && table.findColumn(field.field) < 0 ? &field : nullptr;
}

const FieldName* missingField(const Statement& statement, const Table& table)
{
    if (statement.hasCondition)
        if (const FieldName* missing = missingField(statement.condition, statement, table))
            return missing;
    // Order keys are checked after the condition, with the same table rule: in "order by
    // Libros.IdFicha" on table libros, IdFicha is looked up.
    for (const OrderKey& key : statement.orderBy) {
        const bool ofThisTable = key.field.table.isEmpty() || key.field.table.compare(statement.table, Qt::CaseInsensitive) == 0;
        if (ofThisTable && table.findColumn(key.field.field) < 0)
            return &key.field;
    }
    return nullptr;
}

}  // namespace

core::Result<RecordSet> openRecordSource(const QString& databasePath, const QString& recordSource, ReadControl* control)
{
    const auto statement = Statement::parse(recordSource);
    if (!statement)
        return fault(Fault::RefusedStatement, statement.error().message);
    auto table = loadTable(databasePath, statement.value().table, control);
    if (!table)
        return table.error();
    // A bare table needs no query: the null row list stands for every row in file order.
    if (statement.value().isBareTable)
        return RecordSet(table.value(), nullptr);
    // The statement was written for the catalogue: a field its table lacks is the file's fault.
    if (const FieldName* missing = missingField(statement.value(), *table.value()))
        return fault(Fault::MissingField,
                     QStringLiteral("El archivo «%1» no tiene el campo «%2» en la tabla «%3»: no es el catálogo de la biblioteca "
                                    "o está dañado.")
                         .arg(QDir::toNativeSeparators(databasePath), missing->field, table.value()->name()));
    return runStatement(statement.value(), std::move(table).value());
}

core::Result<RecordSet> runStatement(const Statement& statement, std::shared_ptr<const Table> table,
                                     const std::vector<int>* within)
{
    const auto query = Query::prepare(statement, table);
    if (!query)
        return fault(Fault::RefusedStatement, query.error().message);
    // Without within, the query looks at every row of the table.
    if (!within)
        return RecordSet(std::move(table), query.value().run());
    // The row list becomes a bitmap sized to the table, so each row in within must be below
    // rowCount; a duplicate only sets the same bit again.
    RowBits rows(std::size_t(table->rowCount()));
    for (const int row : *within)
        rows.set(std::size_t(row));
    return RecordSet(std::move(table), query.value().run(&rows));
}

}  // namespace jet
