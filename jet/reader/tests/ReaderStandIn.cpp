// velk-reader-standin: a program the reader tests run in the reader's place, to show how VELK
// takes a reader that crashes, hangs, is ended from outside or talks nonsense. It does what its
// arguments say, in order, and ignores what follows (the file and the table VELK adds, always the
// last two arguments):
//
//   crash             ends by a fault, as a reader that a damaged file makes crash
//   fault CODE        ends by that fault: a signal's number, or on Windows an exception code
//   ended             ends as a process ended from outside (SIGKILL; on Windows as Task Manager
//                     ends a process)
//   stop              stops itself (SIGSTOP), silent and alive; not on Windows
//   pid FILE          appends a line "TABLE PID" to the file, to be found and acted on
//   garbage BYTES     writes that many bytes of noise
//   endless           writes noise until nobody reads it
//   print TEXT        writes the text
//   send FILE         writes the bytes of the file
//   replay FOLDER     writes the stream the real reader wrote for the table, FOLDER/TABLE.whole,
//                     and ends; or, where the folder has only the first part of it, TABLE.part,
//                     writes that and waits ten minutes, as a reader stopped part of the way
//   hang              waits a minute, saying nothing
//   exit              ends with status 0
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

[[noreturn]] void fault(unsigned long code)
{
#ifdef _WIN32
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);  // no crash dialog
    ::RaiseException(DWORD(code), EXCEPTION_NONCONTINUABLE, 0, nullptr);
#else
    // The default action, not a handler a sanitizer may have put there: that one would spend
    // seconds reporting the fault before the process ends, and look like a reader gone silent.
    std::signal(int(code), SIG_DFL);
    std::raise(int(code));
#endif
    std::abort();
}

[[noreturn]] void crash()
{
#ifdef _WIN32
    fault(EXCEPTION_ACCESS_VIOLATION);
#else
    fault(SIGSEGV);
#endif
}

[[noreturn]] void endedFromOutside()
{
#ifdef _WIN32
    ::TerminateProcess(::GetCurrentProcess(), 1);  // what Task Manager's "End task" does
#else
    ::kill(::getpid(), SIGKILL);
#endif
    std::abort();
}

bool writeOut(const char* bytes, std::size_t n)
{
    return std::fwrite(bytes, 1, n, stdout) == n && std::fflush(stdout) == 0;
}

bool noise(std::size_t bytes)
{
    std::minstd_rand random(7);
    char block[4096];
    while (bytes > 0) {
        for (char& c : block)
            c = char(random());
        const std::size_t n = bytes < sizeof block ? bytes : sizeof block;
        if (!writeOut(block, n))
            return false;
        bytes -= n;
    }
    return true;
}

bool send(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char block[4096];
    std::size_t n = 0;
    bool ok = true;
    while (ok && (n = std::fread(block, 1, sizeof block, file)) > 0)
        ok = writeOut(block, n);
    std::fclose(file);
    return ok;
}

bool writePid(const char* path, const char* table)
{
#ifdef _WIN32
    const unsigned long pid = ::GetCurrentProcessId();
#else
    const unsigned long pid = static_cast<unsigned long>(::getpid());
#endif
    std::FILE* file = std::fopen(path, "ab");
    if (!file)
        return false;
    const bool ok = std::fprintf(file, "%s %lu\n", table, pid) > 0;
    return std::fclose(file) == 0 && ok;
}

bool replay(const std::string& folder, const char* table)
{
    if (send((folder + "/" + table + ".whole").c_str()))
        return true;
    if (!send((folder + "/" + table + ".part").c_str()))
        return false;
    std::this_thread::sleep_for(std::chrono::minutes(10));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    ::_setmode(::_fileno(stdout), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const char* table = argc >= 2 ? argv[argc - 1] : "";
    for (int i = 1; i < argc; ++i) {
        const std::string action = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (action == "crash") {
            crash();
        } else if (action == "fault") {
            fault(std::strtoul(value, nullptr, 0));
        } else if (action == "ended") {
            endedFromOutside();
#ifndef _WIN32
        } else if (action == "stop") {
            std::raise(SIGSTOP);
#endif
        } else if (action == "pid") {
            if (!writePid(value, table))
                return 1;
            ++i;
        } else if (action == "garbage") {
            noise(std::strtoull(value, nullptr, 10));
            ++i;
        } else if (action == "endless") {
            while (noise(1 << 16)) {
            }
            return 1;
        } else if (action == "print") {
            std::fputs(value, stdout);
            std::fflush(stdout);
            ++i;
        } else if (action == "send") {
            if (!send(value))
                return 1;
            ++i;
        } else if (action == "replay") {
            return replay(value, table) ? 0 : 1;
        } else if (action == "hang") {
            std::this_thread::sleep_for(std::chrono::minutes(1));
        } else if (action == "exit") {
            return 0;
        } else {
            break;
        }
    }
    return 0;
}
