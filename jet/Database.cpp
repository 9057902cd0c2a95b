#include "Database.h"

#include "Faults.h"
#include "Query.h"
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

core::Result<RecordSet> runStatement(const Statement& statement, std::shared_ptr<const Table> table)
{
    const auto query = Query::prepare(statement, table);
    if (!query)
        return fault(Fault::RefusedStatement, query.error().message);
    return RecordSet(std::move(table), query.value().run());
}

}  // namespace jet
