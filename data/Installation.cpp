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

QString databasePath()
{
    return installedFile(QStringLiteral("VELK.mdb"));
}

}  // namespace data
