#pragma once
// Exit status of the reader process, velk-mdbread. Any other end (a signal, an unknown status)
// means the file made the reader fail. Damaged is also what the reader's confinement ends it
// with when it stops the reader (a refused call, a limit reached): never a signal.
// 1 stays unused: on Windows it is the status of a process ended from outside (Task Manager).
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
    Unconfined = 9,  // the system refused the confinement (Sandbox.h): nothing was read
    PasswordNeeded = 10,         // the file is protected with a password, and none was given
    WrongPassword = 11,          // the password given is not the file's
    NewerFormat = 12,            // a version of Access newer than the reader knows wrote the file
    LinkedTable = 13,            // the table is a link to another database's (the notice says which)
    UnknownEncryption = 14,      // the file is encrypted in a way the reader cannot decipher
    CryptoUnavailable = 15,      // the system's crypto library could not be made ready: nothing was read
};

}  // namespace jet::ReaderExit
