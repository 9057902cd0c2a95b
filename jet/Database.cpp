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
        return fault(Fault::RefusedStatement, statement.error());
    auto table = loadTable(databasePath, statement.value().table);
    if (!table)
        return table.failure();
    if (statement.value().isBareTable)
        return RecordSet(table.value(), nullptr);
    const auto query = Query::prepare(statement.value(), table.value());
    if (!query)
        return fault(Fault::RefusedStatement, query.error());
    return RecordSet(table.value(), query.value().run());
}

}  // namespace jet
