#pragma once
// Exit status of the reader process, velk-mdbread. Any other end (a signal, an unknown status)
// means the file made the reader fail.
namespace jet::ReaderExit {

enum : int {
    Ok = 0,
    Usage = 2,
    FileMissing = 3,
    FileUnreadable = 4,
    NotAccess = 5,
    NoSuchTable = 6,
    Damaged = 7,
    OutputClosed = 8,
};

}  // namespace jet::ReaderExit
