#include "Database.h"

#include "Faults.h"
#include "Query.h"
#include "RowBits.h"
#include "Statement.h"
#include "TableCache.h"

namespace jet {

core::Result<RecordSet> openRecordSource(const QString& databasePath, const QString& recordSource)
{
    const auto statement = Statement::parse(recordSource);
    if (!statement)
        return fault(Fault::RefusedStatement, statement.error().message);
    auto table = loadTable(databasePath, statement.value().table);
    if (!table)
        return table.error();
    if (statement.value().isBareTable)
        return RecordSet(table.value(), nullptr);
    return runStatement(statement.value(), std::move(table).value());
}

core::Result<RecordSet> runStatement(const Statement& statement, std::shared_ptr<const Table> table,
                                     const std::vector<int>* within)
{
    const auto query = Query::prepare(statement, table);
    if (!query)
        return fault(Fault::RefusedStatement, query.error().message);
    if (!within)
        return RecordSet(std::move(table), query.value().run());
    RowBits rows(std::size_t(table->rowCount()));
    for (const int row : *within)
        rows.set(std::size_t(row));
    return RecordSet(std::move(table), query.value().run(&rows));
}

}  // namespace jet
