#pragma once
// Where the Access reader, velk-mdbread, is: beside the running program (the build tree, a
// Windows folder), else among the program's private files relative to it (bin/velk and
// libexec/velk/velk-mdbread once installed). It is never looked for at a fixed path, so that a
// package unpacked or moved elsewhere still runs its own reader.
#include "Result.h"

#include <QString>

namespace jet {

// The first of the two places that holds the reader; the place beside the program when neither does,
// so that the failure to start it names where it was looked for.
QString readerProgram();

// The reader's one-line answer to --version.
core::Result<QString> readerVersion(const QString& program);

}  // namespace jet
