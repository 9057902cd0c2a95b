#include "Installation.h"

namespace data {

QString installationFolder()
{
    QString folder = QString::fromUtf8(VELK_INSTALL_DIR);
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

QString installedFile(const QString& fileName)
{
    return installationFolder() + fileName;
}

namespace {
QString& databasePathOverride()
{
    static QString path;
    return path;
}
}  // namespace

QString databasePath()
{
    if (!databasePathOverride().isEmpty())
        return databasePathOverride();
    return installedFile(QStringLiteral("VELK.mdb"));
}

void setDatabasePathForTests(const QString& path)
{
    databasePathOverride() = path;
}

}  // namespace data
