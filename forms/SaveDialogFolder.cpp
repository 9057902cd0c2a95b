/*
 * Keeps the last save folder for the run in a function-local static. A dialog opens in that folder
 * while it is still a directory, else in documents, else in home.
 */
#include "SaveDialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace forms {
namespace {

QString& lastFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

QString saveDialogFolder()
{
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberSaveFolder(const QString& savedFile)
{
    // For example, "/a/b/x.pdf" becomes "/a/b"; a relative path resolves against the current
    // directory.
    lastFolder() = QFileInfo(savedFile).absolutePath();
}

}  // namespace forms
