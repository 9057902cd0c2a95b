#pragma once
// What stands at a path, links followed, for messages that must say why it cannot be read as a
// file: a named pipe or a device has a name like a file's, but reading it may never end or
// yield anything but a file's bytes.
#include <QFileInfo>
#include <QString>

#ifdef Q_OS_UNIX
#include <QFile>
#include <sys/stat.h>
#endif

namespace core {

enum class FileKind { Missing, File, Folder, Pipe, Device, Socket, Other };

inline FileKind fileKind(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return FileKind::Missing;
    if (S_ISREG(info.st_mode))
        return FileKind::File;
    if (S_ISDIR(info.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(info.st_mode))
        return FileKind::Pipe;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return FileKind::Device;
    if (S_ISSOCK(info.st_mode))
        return FileKind::Socket;
    return FileKind::Other;
#else
    // Windows shows files and folders only.
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    return info.isDir() ? FileKind::Folder : info.isFile() ? FileKind::File : FileKind::Other;
#endif
}

// What a path that is not a file is, in the reader's words, to follow "no es un archivo, sino".
inline QString describeFileKind(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder:
        return QStringLiteral("una carpeta");
    case FileKind::Pipe:
        return QStringLiteral("una tubería con nombre (FIFO)");
    case FileKind::Device:
        return QStringLiteral("un dispositivo");
    case FileKind::Socket:
        return QStringLiteral("un socket");
    default:
        return QStringLiteral("algo que no se puede leer como un archivo");
    }
}

}  // namespace core
