/*
 * Keeps decoded tables in one process-wide map keyed by the canonical file path and the
 * case-folded table name. A cached table is reused while the file's stamp is unchanged; otherwise
 * a reader process is asked for it again. One mutex is held across both the lookup and the read.
 */
#include "TableCache.h"

#include "FileStamp.h"
#include "ReaderProcess.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace jet {

namespace {

struct CachedTable {
    core::FileStamp stamp;
    std::shared_ptr<const Table> table;
};

QMutex cacheMutex;
QHash<QString, CachedTable>& cache()
{
    static QHash<QString, CachedTable> tables;
    return tables;
}

}  // namespace

core::Result<std::shared_ptr<const Table>> loadTable(const QString& databasePath, const QString& tableName)
{
    // A folder passes on to the reader, which tells it apart from a database.
    const QString canonical = QFileInfo(databasePath).canonicalFilePath();
    // The canonical path is empty for a path that does not exist, and that case reports a missing
    // file.
    const std::optional<core::FileStamp> stamp = canonical.isEmpty() ? std::nullopt : core::fileStamp(canonical);
    if (!stamp)
        return ReaderProcess::missingFile(databasePath);
    // Access compares table names without regard to case.
    const QString key = canonical + QLatin1Char('\n') + tableName.toCaseFolded();

    // The lock is held while reading, so a second caller asking for the same table waits and then
    // finds it cached.
    QMutexLocker lock(&cacheMutex);
    const auto found = cache().constFind(key);
    if (found != cache().constEnd() && found->stamp == *stamp)
        return found->table;

    core::Result<std::shared_ptr<const Table>> read = ReaderProcess().readTable(databasePath, tableName);
    if (read)
        cache().insert(key, CachedTable{*stamp, read.value()});
    else
        cache().remove(key);
    return read;
}

}  // namespace jet
