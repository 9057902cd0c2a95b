#pragma once
// Acting on a reader process from outside, as a user or the system would, and telling whether it
// is gone. The stand-in reader writes its process number with "pid FILE" ("TABLE PID" lines).
#include "ReaderFixtures.h"

#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace readerfixtures {

// The process of the stand-in that read the table, from its "pid" file; 0 when there is none.
inline qint64 standInProcess(const QString& pidFile, const QString& table)
{
    for (const QByteArray& line : contents(pidFile).split('\n'))
        if (line.startsWith(table.toUtf8() + ' '))
            return line.mid(table.toUtf8().size() + 1).trimmed().toLongLong();
    return 0;
}

// Ends the process as `kill -9` does, or on Windows Task Manager's "End task".
inline bool endFromOutside(qint64 pid)
{
#ifdef Q_OS_WIN
    const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid));
    if (!process)
        return false;
    const bool ended = ::TerminateProcess(process, 1) != FALSE;
    ::CloseHandle(process);
    return ended;
#else
    return ::kill(pid_t(pid), SIGKILL) == 0;
#endif
}

inline bool processGone(qint64 pid)
{
#ifdef Q_OS_WIN
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return true;
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
#else
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#endif
}

}  // namespace readerfixtures
