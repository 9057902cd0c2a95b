#pragma once
// Windows only: how VELK holds the reader process (ReaderLaunch.h). The reader is created
// suspended and inheriting only its standard handles (InheritedHandles), then placed in a job
// object that lets it start no other process, bounds the memory it commits and ends it when the
// job's last handle closes, VELK's own end included (ReaderJob); only then does its one thread run.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace jet {

// The startup information of a process that inherits its standard input, output and error and
// no other handle of VELK's.
class InheritedHandles {
public:
    InheritedHandles() = default;
    ~InheritedHandles();
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;

    // From the startup information QProcess made; false when the system refused the list.
    bool build(const STARTUPINFOW& base);
    bool built() const { return built_; }
    // For CreateProcess, with EXTENDED_STARTUPINFO_PRESENT among its flags.
    STARTUPINFOW* startupInfo() { return &info_.StartupInfo; }

private:
    STARTUPINFOEXW info_{};
    std::vector<char> attributes_;
    std::vector<HANDLE> handles_;
    bool built_ = false;
};

class ReaderJob {
public:
    // What the reader program commits of its own (its libraries' data, its heaps) before a file.
    static constexpr std::uint64_t kProgramBytes = 64u << 20;

    ReaderJob() = default;
    ~ReaderJob();  // ends a reader still in the job
    ReaderJob(const ReaderJob&) = delete;
    ReaderJob& operator=(const ReaderJob&) = delete;

    // Places the suspended process in the job, bounded to memoryBytes of committed memory, then
    // lets its thread run. False, with the process left suspended, when the system refused.
    bool hold(DWORD processId, std::uint64_t memoryBytes);

private:
    HANDLE job_ = nullptr;
};

}  // namespace jet
