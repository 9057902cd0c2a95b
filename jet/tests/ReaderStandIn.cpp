// velk-reader-standin: a program the reader tests run in the reader's place, to show how VELK
// takes a reader that crashes, hangs or talks nonsense. It does what its arguments say, in order,
// and ignores what follows (the file and the table VELK adds):
//
//   crash             ends by a fault, as a reader that a damaged file makes crash
//   garbage BYTES     writes that many bytes of noise
//   endless           writes noise until nobody reads it
//   print TEXT        writes the text
//   send FILE         writes the bytes of the file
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
#endif

namespace {

[[noreturn]] void crash()
{
#ifdef _WIN32
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);  // no crash dialog
    ::RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#else
    // The default action, not a handler a sanitizer may have put there: that one would spend
    // seconds reporting the fault before the process ends, and look like a reader gone silent.
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
#endif
    std::abort();
}

bool noise(std::size_t bytes)
{
    std::minstd_rand random(7);
    char block[4096];
    while (bytes > 0) {
        for (char& c : block)
            c = char(random());
        const std::size_t n = bytes < sizeof block ? bytes : sizeof block;
        if (std::fwrite(block, 1, n, stdout) != n || std::fflush(stdout) != 0)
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
        ok = std::fwrite(block, 1, n, stdout) == n;
    std::fclose(file);
    return ok && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    ::_setmode(::_fileno(stdout), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string action = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (action == "crash") {
            crash();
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
