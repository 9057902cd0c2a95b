#pragma once
// What tells one state of a file from another: a replaced file has another identity, an edited
// one another size or modification time. What is read from a file is kept with its stamp, and the
// file is read again only when its stamp has changed.
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QString>

#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace core {

struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp&) const = default;
};

// No stamp when the file cannot be looked at.
inline std::optional<FileStamp> fileStamp(const QString& path)
{
    FileStamp stamp;
#ifdef Q_OS_WIN
    // No inode here: a replaced file shows by its creation time.
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp.inode = quint64(info.birthTime().toMSecsSinceEpoch());
#else
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
#endif
    return stamp;
}

}  // namespace core
