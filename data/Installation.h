#pragma once
// The installation folder: the database, the report files and the two documents live in one fixed
// folder, chosen when the program is built.
#include <QString>

namespace data {

QString installationFolder();
QString installedFile(const QString& fileName);  // the folder followed by the file name
QString databasePath();                          // the catalogue database, VELK.mdb

}  // namespace data
