#pragma once
// What can go wrong when the engine opens a record source, as the code of its core::Error, so
// that the screens can tell the reader in their own terms (which list or catalogue could not be
// read) while the message still says what happened to the file.
#include "Result.h"

#include <QString>

namespace jet {

enum class Fault : int {
    None = 0,
    MissingFile,        // no file at that path
    Folder,             // the path names a folder
    UnreadableFile,     // the file is there but may not be read
    DamagedFile,        // not an Access file, cut short, or damaged
    NoSuchTable,        // the file's catalogue has no table of that name
    ReaderUnavailable,  // the reader process could not be started
    RefusedStatement,   // the record source is not a statement the engine accepts
    NotAFile,           // the path names a named pipe, a device or a socket
    Interrupted,        // the reader was killed (out of memory, by someone): trying again may work
    NotAnswering,       // the reader sent nothing for too long: trying again may work
    Cancelled,          // the reader asked that the reading stop (ReadControl)
    MissingField,       // a table of the file lacks a field the statement names
    PasswordNeeded,     // the file is protected with a password (none is known for it)
    WrongPassword,      // the password given for the file is not its own
    ProtectedUnreadable,  // the file is protected in a way the reader cannot open
    NewerFormat,        // a version of Access newer than the reader knows wrote the file
    LinkedTable,        // the table is a link to a table of another database
};

inline core::Error fault(Fault kind, QString message)
{
    return {std::move(message), int(kind)};
}

inline Fault faultOf(const core::Error& error)
{
    return Fault(error.code);
}

}  // namespace jet
