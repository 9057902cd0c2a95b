/*
 * Confines a freshly created, suspended reader process on Windows. InheritedHandles builds an
 * extended startup structure whose attribute list names only the standard handles the child may
 * inherit. ReaderJob::hold then puts the process into a job object limited to one active process
 * and a committed-memory bound, set to end the process when the job closes. Only after assignment
 * are the process's threads resumed, so none of its code runs outside the job.
 */
#include "ReaderJob.h"

#include <tlhelp32.h>

#include <algorithm>

namespace jet {

namespace {

// The one thread of a process just created suspended.
bool resumeThreadsOf(DWORD processId)
{
    // The snapshot covers every thread on the system; the owner check below picks out this
    // process's own.
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    bool resumed = false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        const HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (thread) {
            // ResumeThread is called before resumed is read, so every matching thread is resumed.
            // The result is true when at least one resume succeeded.
            resumed = ::ResumeThread(thread) != DWORD(-1) || resumed;
            ::CloseHandle(thread);
        }
    }
    ::CloseHandle(snapshot);
    return resumed;
}

}  // namespace

InheritedHandles::~InheritedHandles()
{
    if (built_)
        ::DeleteProcThreadAttributeList(info_.lpAttributeList);
}

bool InheritedHandles::build(const STARTUPINFOW& base)
{
    if (built_)
        return true;
    // A handle used for two streams, such as output and error sharing one, is listed only once.
    for (HANDLE handle : {base.hStdInput, base.hStdOutput, base.hStdError})
        if (handle && handle != INVALID_HANDLE_VALUE && std::find(handles_.begin(), handles_.end(), handle) == handles_.end())
            handles_.push_back(handle);
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes_.resize(size);
    info_.StartupInfo = base;
    // This size marks the structure as STARTUPINFOEXW, so CreateProcess reads lpAttributeList.
    info_.StartupInfo.cb = sizeof info_;
    info_.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_.data());
    // With no standard handle to list, no list is made and build fails.
    if (handles_.empty() || !::InitializeProcThreadAttributeList(info_.lpAttributeList, 1, 0, &size))
        return false;
    if (!::UpdateProcThreadAttribute(info_.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
        ::DeleteProcThreadAttributeList(info_.lpAttributeList);
        return false;
    }
    built_ = true;
    return true;
}

ReaderJob::~ReaderJob()
{
    if (job_)
        ::CloseHandle(job_);  // JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE
}

bool ReaderJob::hold(DWORD processId, std::uint64_t memoryBytes)
{
    job_ = ::CreateJobObjectW(nullptr, nullptr);
    if (!job_)
        return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_ACTIVE_PROCESS | JOB_OBJECT_LIMIT_PROCESS_MEMORY
        | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    limits.BasicLimitInformation.ActiveProcessLimit = 1;
    // On a 32-bit build a larger bound is capped at SIZE_MAX.
    limits.ProcessMemoryLimit = SIZE_T(std::min<std::uint64_t>(memoryBytes, SIZE_MAX));
    if (!::SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return false;
    // These rights are the ones AssignProcessToJobObject needs on the process handle.
    const HANDLE process = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, processId);
    if (!process)
        return false;
    const bool assigned = ::AssignProcessToJobObject(job_, process) != FALSE;
    ::CloseHandle(process);
    // The process is assigned before it is resumed. If a step fails, job_ stays set and the
    // destructor closes it.
    return assigned && resumeThreadsOf(processId);
}

}  // namespace jet
