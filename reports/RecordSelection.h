#pragma once
// Which records of a report's table a selection formula keeps, and in what order. The report
// decides neither: it turns the formula's conditions and its order field into an engine statement
// and the engine runs it, as it runs the screens' searches, so that a report selects what the
// same pattern finds on screen and orders texts by the engine's collation.
#include "Database.h"
#include "Result.h"
#include "SelectionFormula.h"

#include <QString>

#include <memory>

namespace reports {

// The statement that selects the formula's records on `table`, in the order of `sort` (no value
// first when ascending). Refuses, in the formula's terms, a condition on another table than
// `reportTable`, a field the table lacks, a malformed pattern and a number compared with a field
// that holds no numbers; and an order on a field the table lacks.
core::Result<jet::Statement> selectionStatement(const SelectionFormula& formula, const jet::Table& table,
                                                const QString& reportTable, const QList<SortField>& sort);

// The selected records in that order, read from `table`.
core::Result<jet::RecordSet> selectRecords(std::shared_ptr<const jet::Table> table, const QString& reportTable,
                                           const SelectionFormula& formula, const QList<SortField>& sort);
// The same, in the ascending order of one field (the report file's own order).
core::Result<jet::RecordSet> selectRecords(std::shared_ptr<const jet::Table> table, const QString& reportTable,
                                           const SelectionFormula& formula, const QString& orderField);

}  // namespace reports
