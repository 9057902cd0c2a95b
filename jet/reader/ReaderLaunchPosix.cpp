// The launch on Linux: the reader inherits none of VELK's descriptors but its standard ones, and
// confines itself once started (Sandbox.h).
#include "ReaderLaunch.h"

#include "Descriptors.h"

namespace jet {

struct ReaderLaunch::System {};

ReaderLaunch::ReaderLaunch(QProcess& process, qint64 /*fileBytes: the reader bounds itself*/)
{
    process.setProcessEnvironment(readerEnvironment({"LD_LIBRARY_PATH"}));
    // In the child between fork and exec: every other descriptor closes when the reader starts.
    process.setChildProcessModifier([] { closeDescriptorsBeyondStandard(Closing::OnExec); });
}

ReaderLaunch::~ReaderLaunch() = default;

bool ReaderLaunch::confine()
{
    return true;  // the reader confines itself (Sandbox.h)
}

}  // namespace jet
