// velk-mdbread: decodes one table of an Access file and writes it to standard output in the
// wire format of WireFormat.h, a chunk of rows at a time as they are decoded. VELK runs it as a
// child process, so that a damaged file that makes libmdb crash or loop takes down only this
// process; and once the file is open the reader confines itself (Sandbox.h), so that a file
// crafted to take libmdb over can do nothing but write to the pipe. Its output must be a pipe:
// the confined reader may write no file.
//
//   velk-mdbread <file> <table>     the table, as the wire format
//   velk-mdbread --version          one line: the program and its version
//
// Exit status: see ReaderExit.h.
#include "MdbDecoder.h"
#include "AccessFile.h"
#include "ReaderExit.h"
#include "Sandbox.h"
#include "WireFormat.h"

#include <csignal>
#include <cstdio>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

#ifdef _WIN32
// An argument as libmdb holds names: UTF-8.
std::string utf8(const wchar_t* text)
{
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    std::string out(std::size_t(bytes - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    return out;
}
#else
std::string utf8(const char* text)
{
    return text;
}
#endif

int run(const jet::NativePath& path, const std::string& tableName)
{
    jet::AccessFile file;
    if (const int opened = file.open(path); opened != jet::ReaderExit::Ok)
        return opened;
    jet::MdbDecoder::loadSystemData(file.bytes(), file.size());
    if (!jet::sandbox::confine(file.size()))
        return jet::ReaderExit::Unconfined;
    if (const int handled = file.openHandle(); handled != jet::ReaderExit::Ok)
        return handled;
    jet::MdbDecoder decoder(file.handle(), file.bytes(), file.size());
    jet::wire::StreamWriter out(fileno(stdout));
    switch (decoder.decode(tableName, out)) {
    case jet::DecodeStatus::Ok:
        return jet::ReaderExit::Ok;
    case jet::DecodeStatus::Stopped:
        return jet::ReaderExit::OutputClosed;
    case jet::DecodeStatus::NoSuchTable:
        return jet::ReaderExit::NoSuchTable;
    case jet::DecodeStatus::Damaged:
        break;
    }
    return jet::ReaderExit::Damaged;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
#ifdef _WIN32
    ::_setmode(::_fileno(stdout), _O_BINARY);
    // A reader that a damaged file makes crash ends quietly, without the system's crash dialog.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
#else
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write
#endif
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a reader stuck in a damaged file dies with VELK
#endif
#ifdef F_SETPIPE_SZ
    ::fcntl(fileno(stdout), F_SETPIPE_SZ, 1 << 20);  // fewer, larger hand-overs; best effort
#endif
    if (argc == 2 && utf8(argv[1]) == "--version") {
        std::printf("velk-mdbread %s\n", VELK_VERSION);
        return jet::ReaderExit::Ok;
    }
    if (argc == 3)
        return run(argv[1], utf8(argv[2]));
    std::fprintf(stderr, "uso: velk-mdbread <archivo> <tabla> | --version\n");
    return jet::ReaderExit::Usage;
}
