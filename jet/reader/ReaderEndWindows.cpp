#include "ReaderEnd.h"

#include <QProcess>

namespace jet {

bool crashedOnTheFile(const QProcess& process)
{
    // The exception that ended the process (an NTSTATUS): the decoder's faults are the file's
    // doing; memory refused, or Qt's own ending of a process, came from outside.
    switch (quint32(process.exitCode())) {
    case 0xC0000017u:  // STATUS_NO_MEMORY
    case 0xC000012Du:  // STATUS_COMMITMENT_LIMIT
    case 0xF291u:      // QProcess::kill()
        return false;
    default:
        return true;
    }
}

bool endedFromOutside(int exitStatus)
{
    // What Task Manager's "End task" and `taskkill /F` end a process with.
    return exitStatus == 1;
}

}  // namespace jet
