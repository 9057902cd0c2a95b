/*
 * Exports a record set as CSV at path. Progress starts at zero of the record count, and the folder
 * is checked for room against an estimated size. A QSaveFile is then written through a
 * WatchedOutput and committed only when every record was written.
 */
#include "ListExport.h"

#include "RecordsText.h"
#include "SaveFolder.h"
#include "SaveTraces.h"
#include "WatchedOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace catalog {

core::Result<bool> exportCsv(const jet::RecordSet& set, QChar separator, const QString& path, reports::WorkMonitor& monitor)
{
    using reports::FolderRole;
    const QString folder = QFileInfo(path).absolutePath();
    const QString cannotWrite = QStringLiteral("No se puede escribir el archivo «%1».").arg(QDir::toNativeSeparators(path));
    const int records = set.recordCount();
    monitor.report(reports::WorkMonitor::Stage::Writing, 0, records);
    if (const core::Result<void> room = checkRoom(folder, FolderRole::Target, data::csvSizeEstimate(set, separator),
                                                  reports::exportingList());
        !room)
        return room.error();
    const reports::SaveNote note(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(folder, FolderRole::Target, cannotWrite, reports::exportingList());
    reports::WatchedOutput out(file, monitor);
    // The callback reports each batch to the monitor and returns false to stop once the monitor is
    // cancelled, which leaves whole false.
    const bool whole = data::writeCsv(out, set, separator, [&](int written) {
        monitor.report(reports::WorkMonitor::Stage::Writing, written, records);
        return !monitor.cancelled();
    });
    // Checked before whether writing finished, so a failed write is reported as an error even when
    // writing also stopped early.
    if (out.failed())
        return writeFailure(folder, FolderRole::Target, cannotWrite, reports::exportingList());
    if (!whole)
        return false;  // the passing copy goes with `file`
    if (!file.commit())
        return writeFailure(folder, FolderRole::Target, cannotWrite, reports::exportingList());
    return true;
}

}  // namespace catalog
