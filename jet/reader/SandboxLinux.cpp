// The confinement on Linux: no new privileges, resource limits, and a seccomp filter whose
// refusals end the reader through SIGSYS and its handler. What the filter lets through was found
// by tracing the reader (strace -f) on every test file and on the 50,000-book catalogue, once
// the file is mapped: memory management, writes to the pipe, the clock and exit, and nothing
// else; the rest is the C library's own path to abort().
#include "Sandbox.h"
#include "SandboxEnd.h"

#include "Descriptors.h"

#include <glib.h>
#include <seccomp.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace jet::sandbox {

namespace {

bool confined = false;

}  // namespace

}  // namespace jet::sandbox

#ifndef VELK_SANITIZE
// Memory running out once the reader is confined ends it as the confinement's other stops do,
// whoever asked: libmdb and GLib too (GLib's threads abort on it), not only C++ (operator new
// and its handler). Every allocation comes through here to the C library's own allocator, which
// does the work and frees what it gave. (The sanitizer build has an allocator of its own, and
// no bound.)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);

static void* checked(void* memory, bool empty)
{
    if (!memory && !empty && jet::sandbox::confined)
        jet::sandbox::endConfined("memoria agotada");
    return memory;
}

void* malloc(std::size_t size) noexcept
{
    return checked(__libc_malloc(size), size == 0);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    return checked(__libc_calloc(count, size), count == 0 || size == 0);
}

void* realloc(void* memory, std::size_t size) noexcept
{
    return checked(__libc_realloc(memory, size), size == 0);
}
}
#endif

namespace jet::sandbox {

namespace {

void onRefusedCall(int, siginfo_t* info, void*)
{
    // The call's number in decimal, formatted by hand: nothing else is safe in this handler.
    char text[64] = "llamada al sistema rechazada: ";
    char digits[16];
    int count = 0;
    for (unsigned n = unsigned(info->si_syscall); count == 0 || n > 0; n /= 10)
        digits[count++] = char('0' + n % 10);
    char* end = text + sizeof "llamada al sistema rechazada: " - 1;
    while (count > 0)
        *end++ = digits[--count];
    *end = '\0';
    endConfined(text);
}

void onLimit(int signal)
{
    endConfined(signal == SIGXCPU ? "tiempo de procesador agotado" : "escritura de un archivo rechazada");
}

bool handle(int signal, void (*handler)(int, siginfo_t*, void*))
{
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
    return ::sigaction(signal, &action, nullptr) == 0;
}

bool handle(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    return ::sigaction(signal, &action, nullptr) == 0;
}

// Every GLib message, structured or not, comes here: written as it is, without GLib asking the
// system where standard error leads. An error (g_error, as g_malloc's failure) ends the reader.
GLogWriterOutput writeLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    const char* message = "";
    for (gsize i = 0; i < count; ++i)
        if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
            message = static_cast<const char*>(fields[i].value);
    if (level & G_LOG_LEVEL_ERROR)
        endConfined(message);
    writeToStandardError("velk-mdbread: ");
    writeToStandardError(message);
    writeToStandardError("\n");
    return G_LOG_WRITER_HANDLED;
}

bool limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit value{soft, hard};
    return ::setrlimit(resource, &value) == 0;
}

#ifndef VELK_ADDRESS_SANITIZER
// The address space the process holds already: its program, libraries, stack and the mapped file.
bool addressSpaceInUse(std::uint64_t& bytes)
{
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return false;
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    bytes = std::uint64_t(pages) * std::uint64_t(::sysconf(_SC_PAGESIZE));
    return read;
}
#endif

bool limitResources(std::uint64_t fileBytes)
{
    const Bounds bounds = boundsFor(fileBytes);
    // Past the soft limit of processor time comes SIGXCPU and its handler; a second later the
    // system kills the process, should the handler never run.
    bool ok = limit(RLIMIT_FSIZE, 0, 0) && limit(RLIMIT_CORE, 0, 0)
        && limit(RLIMIT_CPU, bounds.processorSeconds, bounds.processorSeconds + 1);
#ifndef VELK_SANITIZE
    // Not in the sanitizer build: LeakSanitizer's check at exit runs in a task of its own.
    ok = ok && limit(RLIMIT_NPROC, 0, 0);
#endif
#ifndef VELK_ADDRESS_SANITIZER
    // Not under AddressSanitizer: its shadow memory alone reserves terabytes of address space.
    std::uint64_t inUse = 0;
    ok = ok && addressSpaceInUse(inUse) && limit(RLIMIT_AS, inUse + bounds.workingBytes, inUse + bounds.workingBytes);
#endif
    return ok;
}

using Filter = std::unique_ptr<void, void (*)(scmp_filter_ctx)>;

template <class... Conditions>
bool allow(const Filter& filter, int call, Conditions... conditions)
{
    return seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, sizeof...(conditions), conditions...) == 0;
}

#ifdef VELK_SANITIZE
// The sanitizers' own calls, in the sanitizer build only (make sanitize), found as the rest was,
// with the filter logging instead of refusing (SCMP_ACT_LOG) on every test file and on a report
// of each kind. UndefinedBehaviorSanitizer sees whether memory can be read by writing it to a
// pipe; AddressSanitizer asks for the signal stack before a function that does not return and
// advises the system on the memory it manages;
// LeakSanitizer's check at exit stops the process from a task of its own that shares its memory
// and traces it, and lists its threads in /proc; a report reads and maps the program's files to
// name functions. Opening a file for writing, sockets, execve and fork stay refused.
bool allowSanitizers(const Filter& filter)
{
    const auto readOnly = [](unsigned argument) {
        return scmp_arg_cmp{argument, SCMP_CMP_MASKED_EQ, O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND, 0};
    };
    const auto self = SCMP_A1(SCMP_CMP_EQ, scmp_datum_t(::getpid()));
    bool ok = allow(filter, SCMP_SYS(pipe2)) && allow(filter, SCMP_SYS(write)) && allow(filter, SCMP_SYS(close))
        && allow(filter, SCMP_SYS(sigaltstack)) && allow(filter, SCMP_SYS(rt_sigaction))
        && allow(filter, SCMP_SYS(clone), SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_VM, CLONE_VM))
        && allow(filter, SCMP_SYS(ptrace), self) && allow(filter, SCMP_SYS(wait4))
        && allow(filter, SCMP_SYS(sched_yield)) && allow(filter, SCMP_SYS(getppid))
        && allow(filter, SCMP_SYS(open), readOnly(1)) && allow(filter, SCMP_SYS(openat), readOnly(2))
        && allow(filter, SCMP_SYS(read)) && allow(filter, SCMP_SYS(getdents)) && allow(filter, SCMP_SYS(lseek))
        && allow(filter, SCMP_SYS(newfstatat)) && allow(filter, SCMP_SYS(readlink))
        && allow(filter, SCMP_SYS(fcntl)) && allow(filter, SCMP_SYS(ioctl), SCMP_A0(SCMP_CMP_EQ, 2))
        && allow(filter, SCMP_SYS(mmap), SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) && allow(filter, SCMP_SYS(madvise));
    for (int option : {PR_GET_DUMPABLE, PR_SET_DUMPABLE, PR_SET_PTRACER, PR_SET_PDEATHSIG})
        ok = ok && allow(filter, SCMP_SYS(prctl), SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(option)));
    return ok;
}
#else
bool allowSanitizers(const Filter&)
{
    return true;
}
#endif

bool loadFilter()
{
    const Filter filter(seccomp_init(SCMP_ACT_TRAP), seccomp_release);
    if (!filter || seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_TRAP) != 0)
        return false;
    const auto noExec = SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0);
    const auto anonymous = SCMP_A3(SCMP_CMP_MASKED_EQ, MAP_ANONYMOUS, MAP_ANONYMOUS);
    const auto self = SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(::getpid()));
    const bool ok =
        // Memory, never made executable nor read from a file.
        allow(filter, SCMP_SYS(brk)) && allow(filter, SCMP_SYS(mmap), noExec, anonymous)
        && allow(filter, SCMP_SYS(mprotect), noExec) && allow(filter, SCMP_SYS(munmap))
        && allow(filter, SCMP_SYS(mremap)) && allow(filter, SCMP_SYS(madvise), SCMP_A2(SCMP_CMP_EQ, MADV_DONTNEED))
        // The output pipe and standard error; the C library's fatal messages on standard error.
        && allow(filter, SCMP_SYS(write), SCMP_A0(SCMP_CMP_EQ, 1))
        && allow(filter, SCMP_SYS(write), SCMP_A0(SCMP_CMP_EQ, 2))
        && allow(filter, SCMP_SYS(writev), SCMP_A0(SCMP_CMP_EQ, 2))
        // The clock, the C library's locks, returning from a signal handler, the end.
        && allow(filter, SCMP_SYS(clock_gettime)) && allow(filter, SCMP_SYS(gettimeofday))
        && allow(filter, SCMP_SYS(time)) && allow(filter, SCMP_SYS(futex))
        && allow(filter, SCMP_SYS(rt_sigreturn)) && allow(filter, SCMP_SYS(exit))
        && allow(filter, SCMP_SYS(exit_group))
        // abort() and raise(): a signal to the process itself, no other.
        && allow(filter, SCMP_SYS(rt_sigprocmask)) && allow(filter, SCMP_SYS(getpid))
        && allow(filter, SCMP_SYS(gettid)) && allow(filter, SCMP_SYS(tgkill), self);
    return ok && allowSanitizers(filter) && seccomp_load(filter.get()) == 0;
}

}  // namespace

bool confine(std::uint64_t fileBytes)
{
    closeDescriptorsBeyondStandard(Closing::Now);
    endWhenOutOfMemory();
    g_log_set_writer_func(writeLog, nullptr, nullptr);
    // The C library sizes a stream's buffer on its first use by asking the system what the
    // stream leads to (fstat). libmdb prints some diagnostics on standard output (a property
    // block it cannot read, in hexadecimal): that stream gets its buffer now, and what it prints
    // goes on following the table at exit, as it did before the reader was confined.
    static char outputBuffer[BUFSIZ];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    confined = handle(SIGSYS, onRefusedCall) && handle(SIGXCPU, onLimit) && handle(SIGXFSZ, onLimit)
        && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && limitResources(fileBytes) && loadFilter();
    return confined;
}

}  // namespace jet::sandbox
