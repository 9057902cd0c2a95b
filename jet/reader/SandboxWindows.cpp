// The confinement on Windows, the reader's own side: every privilege removed from its token for
// good and its integrity lowered to low, so that it may write nothing of the user's (files,
// registry) nor reach the user's other programs. A running process can do no more to its own
// token; VELK holds it in a job object besides (ReaderJob.h): one process, a memory bound, ended
// with VELK.
#include "Sandbox.h"
#include "SandboxEnd.h"

#include <windows.h>

#include <csignal>
#include <vector>

namespace jet::sandbox {

namespace {

bool removePrivileges(HANDLE token)
{
    DWORD size = 0;
    ::GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(buffer.data());
    if (size < sizeof(TOKEN_PRIVILEGES) || !::GetTokenInformation(token, TokenPrivileges, privileges, size, &size))
        return false;
    if (privileges->PrivilegeCount == 0)
        return true;
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i)
        privileges->Privileges[i].Attributes = SE_PRIVILEGE_REMOVED;
    // AdjustTokenPrivileges succeeds without doing it all, and then says so only here.
    return ::AdjustTokenPrivileges(token, FALSE, privileges, 0, nullptr, nullptr) && ::GetLastError() == ERROR_SUCCESS;
}

bool lowerIntegrity(HANDLE token)
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_MANDATORY_LABEL_AUTHORITY;
    PSID low = nullptr;
    if (!::AllocateAndInitializeSid(&authority, 1, SECURITY_MANDATORY_LOW_RID, 0, 0, 0, 0, 0, 0, 0, &low))
        return false;
    TOKEN_MANDATORY_LABEL label{};
    label.Label.Attributes = SE_GROUP_INTEGRITY;
    label.Label.Sid = low;
    const bool lowered = ::SetTokenInformation(token, TokenIntegrityLevel, &label, sizeof label + ::GetLengthSid(low));
    ::FreeSid(low);
    return lowered;
}

// abort() ends a Windows program with the exit status 3, which the reader means as a missing
// file; GLib aborts when it cannot allocate a lock, as under the job's memory bound.
void onAbort(int)
{
    endConfined("abort(): memoria agotada u otro fallo del decodificador");
}

}  // namespace

bool confine(std::uint64_t /*fileBytes: VELK's job bounds the memory*/)
{
    // libmdb for Windows is built without GLib (mdbtools' stand-in for it allocates with malloc and
    // has no log to hook): memory running out reaches the reader through operator new alone.
    endWhenOutOfMemory();
    std::signal(SIGABRT, onAbort);
    // A fault ends the reader at once, without a dialog box waiting for someone to close it.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_ADJUST_PRIVILEGES | TOKEN_ADJUST_DEFAULT, &token))
        return false;
    const bool confined = removePrivileges(token) && lowerIntegrity(token);
    ::CloseHandle(token);
    return confined;
}

}  // namespace jet::sandbox
