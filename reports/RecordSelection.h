#pragma once
// Which records of a report's table a selection formula keeps, and in what order. `like` is
// decided by the database engine's own matcher over the engine's own folded text, so a report
// selects exactly the records that the same pattern finds on screen.
#include "Database.h"
#include "Result.h"
#include "SelectionFormula.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace reports {

// The field's index in the record set: the exact name first, then the name in any case; -1 when
// the table has no such field.
int findField(const jet::RecordSet& records, QStringView name);
// The first of several names that the table has; -1 when it has none.
int findField(const jet::RecordSet& records, const QStringList& names);

// Positions in `records` of the records for which every condition holds, sorted by the order
// field (ascending, no value first). Refuses a condition on another table, an unknown field, a
// malformed pattern and a number compared with a field that holds no numbers.
core::Result<std::vector<int>> selectRecords(const jet::RecordSet& records, const QString& tableName,
                                            const SelectionFormula& formula, const QString& orderField);

}  // namespace reports
