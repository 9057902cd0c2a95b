/*
 * Keeps typed passwords in one process-wide hash keyed by resolved file path, with every access
 * under a single mutex. Remembering a password wipes the old characters before replacing them, and
 * forgetting one wipes it before erasing the entry.
 */
#include "FilePasswords.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace jet {

namespace {

QMutex passwordsMutex;
QHash<QString, QString>& passwords()
{
    static QHash<QString, QString> byFile;
    return byFile;
}

// One key for one file, however the path names it.
QString keyOf(const QString& databasePath)
{
    // canonicalFilePath resolves links and ".." but is empty for a file that does not exist, so
    // the absolute path is the fallback key.
    const QString canonical = QFileInfo(databasePath).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(databasePath).absoluteFilePath() : canonical;
}

// Overwrites the characters of a password before Qt frees them.
void wipe(QString& password)
{
    password.fill(QChar(u'\0'));
    password.clear();
}

}  // namespace

void rememberPassword(const QString& databasePath, const QString& password)
{
    const QMutexLocker lock(&passwordsMutex);
    QString& kept = passwords()[keyOf(databasePath)];
    wipe(kept);
    // Wiping first means the previous password's characters are overwritten before the slot takes
    // the new string.
    kept = password;
    // Gives the stored copy its own buffer, separate from the caller's string, so a later wipe
    // overwrites only this copy.
    kept.detach();
}

void forgetPassword(const QString& databasePath)
{
    const QMutexLocker lock(&passwordsMutex);
    const auto found = passwords().find(keyOf(databasePath));
    if (found == passwords().end())
        return;
    wipe(*found);
    passwords().erase(found);
}

std::optional<QString> passwordFor(const QString& databasePath)
{
    const QMutexLocker lock(&passwordsMutex);
    const auto found = passwords().constFind(keyOf(databasePath));
    // The caller receives its own copy, which nothing here wipes.
    return found == passwords().constEnd() ? std::nullopt : std::optional<QString>(*found);
}

}  // namespace jet
