#include "Database.h"

#include "Query.h"
#include "Statement.h"
#include "TableCache.h"

namespace jet {

core::Result<RecordSet> openRecordSource(const QString& databasePath, const QString& recordSource)
{
    const auto statement = Statement::parse(recordSource);
    if (!statement)
        return core::Error{statement.error()};
    auto table = loadTable(databasePath, statement.value().table);
    if (!table)
        return core::Error{table.error()};
    if (statement.value().isBareTable)
        return RecordSet(table.value(), nullptr);
    const auto query = Query::prepare(statement.value(), table.value());
    if (!query)
        return core::Error{query.error()};
    return RecordSet(table.value(), query.value().run());
}

}  // namespace jet
