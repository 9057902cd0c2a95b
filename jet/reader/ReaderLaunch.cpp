#include "ReaderLaunch.h"

#include "Sandbox.h"

#ifdef Q_OS_WIN
#include "ReaderJob.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace jet {

namespace {

#ifdef Q_OS_WIN
// Where the reader's libraries are found (the MSYS2 shell lists them in PATH), and the system's
// own folder, without which parts of Windows refuse to start.
const char* const kPassedOn[] = {"PATH", "SystemRoot"};
#else
const char* const kPassedOn[] = {"LD_LIBRARY_PATH"};
#endif
#ifdef VELK_SANITIZE
// The sanitizer build reports the reader's faults as the tests ask VELK to report its own.
const char* const kSanitizerOptions[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"};
#endif

// The reader's whole environment: the C locale, and what the system needs to start a program
// (where its libraries are), taken from VELK's own.
QProcessEnvironment readerEnvironment()
{
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    const auto passOn = [&](const char* name) {
        const QString key = QString::fromLatin1(name);
        if (own.contains(key))
            environment.insert(key, own.value(key));
    };
    for (const char* name : kPassedOn)
        passOn(name);
#ifdef VELK_SANITIZE
    for (const char* name : kSanitizerOptions)
        passOn(name);
#endif
    return environment;
}

#ifndef Q_OS_WIN
// In the child between fork and exec: only calls safe there. Standard input, output and error
// are the reader's; every other descriptor is closed when the reader's program starts.
void closeOnExecBeyondStandard()
{
    if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    rlimit open {};
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY ? open.rlim_cur : 65536;
    for (rlim_t fd = 3; fd < last && fd < 65536; ++fd)
        ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
}
#endif

}  // namespace

#ifdef Q_OS_WIN
struct ReaderLaunch::Job {
    InheritedHandles handles;
    ReaderJob job;
};
#endif

ReaderLaunch::ReaderLaunch(QProcess& process, qint64 fileBytes) : process_(process), fileBytes_(fileBytes)
{
    process.setProcessEnvironment(readerEnvironment());
#ifdef Q_OS_WIN
    job_ = std::make_unique<Job>();
    process.setCreateProcessArgumentsModifier([job = job_.get()](QProcess::CreateProcessArguments* arguments) {
        // Started suspended, so that nothing of it runs before it is in its job.
        arguments->flags |= CREATE_SUSPENDED;
        if (job->handles.build(*arguments->startupInfo)) {
            arguments->flags |= EXTENDED_STARTUPINFO_PRESENT;
            arguments->startupInfo = job->handles.startupInfo();
        }
    });
#else
    process.setChildProcessModifier(closeOnExecBeyondStandard);
#endif
}

ReaderLaunch::~ReaderLaunch() = default;

bool ReaderLaunch::confine()
{
#ifdef Q_OS_WIN
    const sandbox::Bounds bounds = sandbox::boundsFor(std::uint64_t(fileBytes_));
    // The reader maps the file (AccessFile.h): its pages are the file's, not memory the reader
    // commits, which is the program's own and the working memory of the decoding.
    const std::uint64_t memory = ReaderJob::kProgramBytes + bounds.workingBytes;
    if (job_->handles.built() && job_->job.hold(DWORD(process_.processId()), memory))
        return true;
    process_.kill();
    process_.waitForFinished(-1);
    return false;
#else
    return true;  // the reader confines itself (Sandbox.h)
#endif
}

}  // namespace jet
