#pragma once
// The shared, decoded copies of the tables of Access files. Every record set opened on the same
// file and table shares one copy; asking again checks the file on disk (size, modification time,
// identity) and decodes it again only when it has changed. A reading in progress reports to, and
// can be stopped through, a ReadControl.
#include "ReadControl.h"
#include "Result.h"
#include "Table.h"

#include <QString>

#include <memory>

namespace jet {

core::Result<std::shared_ptr<const Table>> loadTable(const QString& databasePath, const QString& tableName,
                                                     ReadControl* control = nullptr);

}  // namespace jet
