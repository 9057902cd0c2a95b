// The launch on Windows: the reader starts suspended, inheriting only its standard handles, and
// runs once it is held in its job (ReaderJob.h).
#include "ReaderLaunch.h"

#include "ReaderJob.h"
#include "Sandbox.h"

namespace jet {

struct ReaderLaunch::System {
    System(QProcess& launched, qint64 bytes) : process(launched), fileBytes(bytes) {}

    QProcess& process;
    qint64 fileBytes;
    InheritedHandles handles;
    ReaderJob job;
};

ReaderLaunch::ReaderLaunch(QProcess& process, qint64 fileBytes) : system_(std::make_unique<System>(process, fileBytes))
{
    // Where the reader's libraries are found (the MSYS2 shell lists them in PATH), and the
    // system's own folder, without which parts of Windows refuse to start.
    process.setProcessEnvironment(readerEnvironment({"PATH", "SystemRoot"}));
    process.setCreateProcessArgumentsModifier([system = system_.get()](QProcess::CreateProcessArguments* arguments) {
        // Started suspended, so that nothing of it runs before it is in its job.
        arguments->flags |= CREATE_SUSPENDED;
        if (system->handles.build(*arguments->startupInfo)) {
            arguments->flags |= EXTENDED_STARTUPINFO_PRESENT;
            arguments->startupInfo = system->handles.startupInfo();
        }
    });
}

ReaderLaunch::~ReaderLaunch() = default;

bool ReaderLaunch::confine()
{
    const sandbox::Bounds bounds = sandbox::boundsFor(std::uint64_t(system_->fileBytes));
    // The reader maps the file (AccessFile.h): its pages are the file's, not memory the reader
    // commits, which is the program's own and the working memory of the decoding.
    const std::uint64_t memory = ReaderJob::kProgramBytes + bounds.workingBytes;
    if (system_->handles.built() && system_->job.hold(DWORD(system_->process.processId()), memory))
        return true;
    system_->process.kill();
    system_->process.waitForFinished(-1);
    return false;
}

}  // namespace jet
