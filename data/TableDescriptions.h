#pragma once
// What each table of the catalogue database is to the reader, for messages that must name one:
// «la lista de lugares de los libros» rather than «CatLib_Lugares».
#include "Result.h"

#include <QString>

namespace data {

// The reader's words for a table of the catalogue (any case); for a table the catalogue does not
// have, «la tabla «…»».
QString describeTable(const QString& table);

// The same for the table a record source reads: a bare table name or a statement.
QString describeRecordSource(const QString& recordSource);

// A failure of the engine told in the reader's terms: what could not be read, then why. A table
// the file does not have is named by what it is, with its name in the file in brackets. A
// catalogue that is missing, or is no file VELK may read, is told as such alone: whichever table
// came first has nothing to do with it.
QString cannotRead(const QString& databasePath, const QString& recordSource, const core::Error& failure);

}  // namespace data
