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

// What the reader is told when there is no catalogue where VELK looks for it: where it must be,
// and how else VELK can find it.
QString catalogueMissing(const QString& databasePath);

// The folder must exist, let the reader in and hold the catalogue database as a file the reader
// may read; the error says what stands in the way, naming what is there instead (a named pipe,
// a device, a folder).
core::Result<void> checkInstallationFolder(const QString& folder);

// Every file of the installation is looked for in `folder` from now on; empty restores the fixed one.
void useInstallationFolder(const QString& folder);

// Tests point every data control made from now on at another database file; empty restores VELK.mdb.
void setDatabasePathForTests(const QString& path);

}  // namespace data
