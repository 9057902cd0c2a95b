#include "ReaderEnd.h"

#include <QProcess>

#include <csignal>

namespace jet {

bool crashedOnTheFile(const QProcess& process)
{
    switch (process.exitCode()) {  // the signal, for a process that did not exit
    case SIGSEGV:
    case SIGBUS:
    case SIGILL:
    case SIGFPE:
    case SIGABRT:
    case SIGSYS:
    case SIGTRAP:
        return true;
    default:
        return false;  // any other signal came from outside
    }
}

bool endedFromOutside(int /*exitStatus: a process ended from outside ends by a signal*/)
{
    return false;
}

}  // namespace jet
