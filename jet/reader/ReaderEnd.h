#pragma once
// How a reader that did not end of its own accord came to its end, as each system tells it: by a
// fault on the file (a crash of libmdb, the file's doing) or from outside (a user, the system
// short of memory), which trying again may mend. ReaderEndPosix.cpp reads signals,
// ReaderEndWindows.cpp exception codes and Task Manager's way of ending a process.
class QProcess;

namespace jet {

// A reader that crashed (QProcess::CrashExit): whether it was the file's doing.
bool crashedOnTheFile(const QProcess& process);

// A reader that exited with this status: whether that is how the system ends a process from
// outside (the reader never exits with it itself, ReaderExit.h).
bool endedFromOutside(int exitStatus);

}  // namespace jet
