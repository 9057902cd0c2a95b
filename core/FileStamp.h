#pragma once
// What tells one state of a file from another: a replaced file has another identity, an edited
// one another size or modification time. What is read from a file is kept with its stamp, and the
// file is read again only when its stamp has changed.
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QString>

#include <optional>

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#else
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
    // The volume and the file's index on it tell one file from another, as device and inode do;
    // a creation time would not, since Windows gives a file put in place of another, within
    // seconds, the creation time of the one it replaces.
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE file = ::CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (!known)
        return std::nullopt;
    const auto wide = [](DWORD high, DWORD low) { return (quint64(high) << 32) | low; };
    stamp.size = qint64(wide(info.nFileSizeHigh, info.nFileSizeLow));
    stamp.modifiedNs = qint64(wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) * 100;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = wide(info.nFileIndexHigh, info.nFileIndexLow);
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
