#pragma once
// Everything one run of a report needs, read and checked before anything is drawn: the report
// file, the selected records in the report's order (chosen and ordered by the engine from the
// selection formula), and the column behind each field of the body.
#include "Database.h"
#include "ReportDefinition.h"
#include "Result.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace reports {

struct PreparedReport {
    ReportDefinition definition;
    jet::RecordSet records;                 // the selected records, in print order
    std::vector<std::vector<int>> columns;  // [body item][part]: the column, -1 for a fixed text

    // The printed text of one part of a body item for a selected record: empty for no value,
    // "Sí"/"No" for a yes/no field.
    QString valueText(int record, int item, int part) const;
};

// Reads the report file, parses the formula, opens the report's table and has the engine select
// and order the records for which the formula holds. Each refusal is a Spanish message naming the file or the problem.
// `shown` is the table as the screen that prints shows it: a report on that table reads it rather
// than the file as it is now, so that what is printed is what the reader selected, even if
// another program has changed the file since.
// `sortFields` (see parseSortFields), when given, replace the report file's own order.
core::Result<PreparedReport> prepareReport(const QString& databasePath, const QString& reportFile,
                                          const QString& selectionFormula,
                                          std::shared_ptr<const jet::Table> shown = nullptr,
                                          const QStringList& sortFields = {});

}  // namespace reports
