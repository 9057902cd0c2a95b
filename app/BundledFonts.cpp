/*
 * Finds the font folder beside the program and adds each bundled face to the application's fonts,
 * collecting the families they bring and naming every file that fails.
 */
#include "BundledFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace app {

QString bundledFontsFolder()
{
    // The build-time path is joined to the program's own folder and then cleaned.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VELK_FONTS_FROM_PROGRAM)));
}

core::Result<QStringList> loadBundledFonts()
{
    const QDir folder(bundledFontsFolder());
    QStringList families;
    QStringList missing;
    for (const QString& file : kBundledFontFiles) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        // A negative id means the face could not be added, and the loop still goes on to the other
        // files.
        if (id < 0) {
            missing << QDir::toNativeSeparators(folder.filePath(file));
            continue;
        }
        // A family brought by more than one file is listed once.
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families << family;
    }
    // One failed file makes the whole result an error, though the faces that did load stay added.
    if (!missing.isEmpty())
        return core::Error{QStringLiteral("No se pueden cargar las letras de VELK: %1.").arg(missing.join(QStringLiteral(", ")))};
    return families;
}

}  // namespace app
