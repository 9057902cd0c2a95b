#include "TableCache.h"

#include "ReaderProcess.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace jet {

namespace {

// What tells one state of a file from another: a replaced file has another identity, an
// edited one another size or modification time.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp&) const = default;
};

#ifdef Q_OS_WIN
bool stampOf(const QString& path, FileStamp& stamp)
{
    // No inode here: a replaced file shows by its creation time.
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp.inode = quint64(info.birthTime().toMSecsSinceEpoch());
    return true;
}
#else
bool stampOf(const QString& path, FileStamp& stamp)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    return true;
}
#endif

struct CachedTable {
    FileStamp stamp;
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
    const QFileInfo file(databasePath);
    if (file.isDir())
        return ReaderProcess::folderInstead(databasePath);
    const QString canonical = file.canonicalFilePath();
    FileStamp stamp;
    if (canonical.isEmpty() || !stampOf(canonical, stamp))
        return ReaderProcess::missingFile(databasePath);
    // Access compares table names without regard to case.
    const QString key = canonical + QLatin1Char('\n') + tableName.toCaseFolded();

    QMutexLocker lock(&cacheMutex);
    const auto found = cache().constFind(key);
    if (found != cache().constEnd() && found->stamp == stamp)
        return found->table;

    core::Result<std::shared_ptr<const Table>> read = ReaderProcess().readTable(databasePath, tableName);
    if (read)
        cache().insert(key, CachedTable{stamp, read.value()});
    else
        cache().remove(key);
    return read;
}

}  // namespace jet
