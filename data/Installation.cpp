/*
 * Finds the installation folder and the catalogue path, and checks a folder before it is used. A
 * folder chosen by useInstallationFolder wins over the fixed folder set at build time, and a test
 * override wins over the catalogue in that folder. Both choices live in function-local statics
 * read afresh on each call; checkInstallationFolder tests the folder and its catalogue in order,
 * returning the first problem as a Spanish message.
 */
#include "Installation.h"

#include "FileKind.h"

#include <QDir>
#include <QFileInfo>

namespace data {

namespace {

QString withSeparator(QString folder)
{
    // Either separator counts, so "C:\data\" stays as it is while "/opt/x" becomes "/opt/x/".
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

QString& chosenFolder()
{
    static QString folder;
    return folder;
}

QString& databasePathOverride()
{
    static QString path;
    return path;
}

}  // namespace

QString fixedInstallationFolder()
{
    return withSeparator(QString::fromUtf8(VELK_INSTALL_DIR));
}

QString installationFolder()
{
    // The chosen folder is used as given; it is not checked here.
    return chosenFolder().isEmpty() ? fixedInstallationFolder() : withSeparator(chosenFolder());
}

QString installedFile(const QString& fileName)
{
    return installationFolder() + fileName;
}

QString databasePath()
{
    // Setting an empty override goes back to the installed catalogue.
    if (!databasePathOverride().isEmpty())
        return databasePathOverride();
    return installedFile(kDatabaseFileName);
}

QString catalogueMissing(const QString& databasePath)
{
    return QStringLiteral("No se encuentra el catálogo «%1». Ponga su catálogo en esa carpeta o abra VELK con la "
                          "carpeta que lo contiene.")
        .arg(QDir::toNativeSeparators(databasePath));
}

core::Result<void> checkInstallationFolder(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo place(folder);
    if (!place.exists())
        return core::Error{QStringLiteral("No existe la carpeta «%1».").arg(shown)};
    if (!place.isDir())
        return core::Error{QStringLiteral("«%1» es un archivo, no una carpeta.").arg(shown)};
    // Entering the folder is what reading its files takes; listing it is not.
    if (!place.isExecutable())
        return core::Error{QStringLiteral("No se puede leer la carpeta «%1»: no tiene permiso para entrar en ella.").arg(shown)};
    const QString catalogue = QDir(folder).filePath(kDatabaseFileName);
    const QString shownCatalogue = QDir::toNativeSeparators(catalogue);
    const QFileInfo file(catalogue);
    const core::FileKind kind = core::fileKind(catalogue);
    // A symbolic link whose target is gone reads as missing, so the link's target is named
    // instead.
    if (kind == core::FileKind::Missing && file.isSymLink())
        return core::Error{QStringLiteral("El catálogo «%1» es un enlace a «%2», que no existe.")
                               .arg(shownCatalogue, QDir::toNativeSeparators(file.symLinkTarget()))};
    if (kind == core::FileKind::Missing)
        return core::Error{QStringLiteral("La carpeta «%1» no contiene el catálogo %2.").arg(shown, kDatabaseFileName)};
    // Anything other than a plain file, such as a folder by that name, is described by its kind.
    if (kind != core::FileKind::File)
        return core::Error{QStringLiteral("El catálogo «%1» no es un archivo, sino %2.").arg(shownCatalogue, core::describeFileKind(kind))};
    // Readability is checked last, only once the catalogue is known to be a plain file.
    if (!file.isReadable())
        return core::Error{QStringLiteral("No se puede leer el catálogo «%1»: no tiene permiso para leerlo.").arg(shownCatalogue)};
    return {};
}

void useInstallationFolder(const QString& folder)
{
    // Takes effect on the next path lookup; data controls already made keep the path they took.
    chosenFolder() = folder;
}

void setDatabasePathForTests(const QString& path)
{
    databasePathOverride() = path;
}

}  // namespace data
