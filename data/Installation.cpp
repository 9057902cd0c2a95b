#include "Installation.h"

#include <QDir>
#include <QFileInfo>

namespace data {

namespace {

QString withSeparator(QString folder)
{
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
    return chosenFolder().isEmpty() ? fixedInstallationFolder() : withSeparator(chosenFolder());
}

QString installedFile(const QString& fileName)
{
    return installationFolder() + fileName;
}

QString databasePath()
{
    if (!databasePathOverride().isEmpty())
        return databasePathOverride();
    return installedFile(kDatabaseFileName);
}

core::Result<void> checkInstallationFolder(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo place(folder);
    if (!place.exists())
        return core::Error{QStringLiteral("No existe la carpeta «%1».").arg(shown)};
    if (!place.isDir())
        return core::Error{QStringLiteral("«%1» es un archivo, no una carpeta.").arg(shown)};
    if (!QFileInfo(QDir(folder).filePath(kDatabaseFileName)).isFile())
        return core::Error{QStringLiteral("La carpeta «%1» no contiene el catálogo %2.").arg(shown, kDatabaseFileName)};
    return {};
}

void useInstallationFolder(const QString& folder)
{
    chosenFolder() = folder;
}

void setDatabasePathForTests(const QString& path)
{
    databasePathOverride() = path;
}

}  // namespace data
