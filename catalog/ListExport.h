#pragma once
// The result list saved as a CSV file (data/RecordsText.h), the way a report is saved as a PDF:
// written under a passing name beside the file, which takes the file's name only once whole, so
// that a cancelled or failed export leaves no file and any file of that name as it was; a folder
// that cannot take the file is told in the reader's terms (reports/SaveFolder.h), before anything
// is written when it shows at once (read-only, closed to the reader, without room for the file's
// likely size), and at the write that fails otherwise. The records are written a batch at a time,
// whatever the length of the list.
#include "Database.h"
#include "Result.h"
#include "WorkMonitor.h"

#include <QChar>
#include <QString>

namespace catalog {

// True once the whole file is written, false when the monitor was cancelled first; a Spanish
// message when the file cannot be written. Reports the records written to the monitor (its
// Writing stage) and may run on any thread.
core::Result<bool> exportCsv(const jet::RecordSet& set, QChar separator, const QString& path, reports::WorkMonitor& monitor);

}  // namespace catalog
