#pragma once
// The installation folder: the database, the report files and the two documents live in one fixed
// folder, chosen when the program is built.
#include <QString>

namespace data {

QString installationFolder();
QString installedFile(const QString& fileName);  // the folder followed by the file name
QString databasePath();                          // the catalogue database, VELK.mdb

// Tests point every data control made from now on at another database file; empty restores VELK.mdb.
void setDatabasePathForTests(const QString& path);

}  // namespace data
