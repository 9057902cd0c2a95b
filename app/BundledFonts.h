#pragma once
// The faces VELK draws its screens and reports in travel with it, so that a report looks the same
// on every machine: Liberation Sans (regular, bold, italic), installed beside the program and
// added to the application's fonts at start.
#include "Result.h"

#include <QString>
#include <QStringList>

namespace app {

// The files, as they are installed.
inline const QStringList kBundledFontFiles{QStringLiteral("LiberationSans-Regular.ttf"),
                                           QStringLiteral("LiberationSans-Bold.ttf"),
                                           QStringLiteral("LiberationSans-Italic.ttf")};

// Before the application object exists: text is drawn with FreeType, as on Linux, so that the
// screens, the preview, the PDF and the printed page use the same faces the same way on every
// system. (Windows's own engine gives the regular and the bold face of a family one identity,
// and a PDF then embeds one of them for both.) A platform named by -platform or QT_QPA_PLATFORM
// is left as it is.
void chooseFontEngine();

// Where they are, found from the program's own folder (an application object must exist).
QString bundledFontsFolder();

// Adds every bundled face to the application's fonts; the families they bring. A file that is
// missing or is no font is an error naming it, the others being added all the same.
core::Result<QStringList> loadBundledFonts();

}  // namespace app
