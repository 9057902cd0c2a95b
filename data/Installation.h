#pragma once
// The installation folder: the database, the report files and the two documents live in one
// folder. It is the fixed folder chosen when the program is built, unless the command line names
// another for this run.
#include "Result.h"

#include <QString>

namespace data {

inline const QString kDatabaseFileName = QStringLiteral("VELK.mdb");

QString fixedInstallationFolder();
QString installationFolder();                    // ends with a separator
QString installedFile(const QString& fileName);  // the folder followed by the file name
QString databasePath();                          // the catalogue database, VELK.mdb

// The folder must exist and hold the catalogue database; the error says which is missing.
core::Result<void> checkInstallationFolder(const QString& folder);

// Every file of the installation is looked for in `folder` from now on; empty restores the fixed one.
void useInstallationFolder(const QString& folder);

// Tests point every data control made from now on at another database file; empty restores VELK.mdb.
void setDatabasePathForTests(const QString& path);

}  // namespace data
