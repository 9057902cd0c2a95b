/*
 * Builds paths under the folder VELK_TESTDATA names, reads a whole file, writes bytes over a file
 * and hashes a file with SHA-256; a file that cannot be opened reads as empty bytes.
 */
#pragma once
// The Access files the reader tests use, and scratch copies of them.
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace readerfixtures {

inline QString fixture(const char* name)
{
    return QStringLiteral(VELK_TESTDATA "/") + QString::fromUtf8(name);
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray sha256(const QString& path)
{
    return QCryptographicHash::hash(contents(path), QCryptographicHash::Sha256);
}

}  // namespace readerfixtures
