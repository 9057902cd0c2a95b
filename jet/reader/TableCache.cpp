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

core::Result<std::shared_ptr<const Table>> loadTable(const QString& databasePath, const QString& tableName,
                                                     ReadControl* control)
{
    // A folder passes on to the reader, which tells it apart from a database. The canonical path
    // names one file however it is reached; a file reached only through a link (in a folder whose
    // own name is not valid in the system's encoding) has no canonical path that works, and its
    // absolute path serves instead.
    QString path = QFileInfo(databasePath).canonicalFilePath();
    std::optional<core::FileStamp> stamp = path.isEmpty() ? std::nullopt : core::fileStamp(path);
    if (!stamp) {
        path = QFileInfo(databasePath).absoluteFilePath();
        stamp = core::fileStamp(path);
    }
    if (!stamp)
        return ReaderProcess::missingFile(databasePath);
    // Access compares table names without regard to case.
    const QString key = path + QLatin1Char('\n') + tableName.toCaseFolded();

    QMutexLocker lock(&cacheMutex);
    const auto found = cache().constFind(key);
    if (found != cache().constEnd() && found->stamp == *stamp)
        return found->table;

    core::Result<std::shared_ptr<const Table>> read = ReaderProcess().readTable(databasePath, tableName, control);
    if (read)
        cache().insert(key, CachedTable{*stamp, read.value()});
    else
        cache().remove(key);
    return read;
}

}  // namespace jet
