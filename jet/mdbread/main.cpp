// velk-mdbread: decodes one table of an Access file and writes it to standard output in the
// wire format of WireFormat.h, a chunk of rows at a time as they are decoded. VELK runs it as a
// child process, so that a damaged file that makes libmdb crash or loop takes down only this
// process.
//
//   velk-mdbread <file> <table>     the table, as the wire format
//   velk-mdbread --version          one line: the program and its version
//
// Exit status: see ReaderExit.h.
#include "MdbDecoder.h"
#include "ReaderExit.h"
#include "WireFormat.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

#ifdef _WIN32
// Paths as Windows gives them to a program: UTF-16, so that any name opens whatever the code page.
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif

// The file's bytes, mapped read-only: the decoder reads records and long values in place, and
// libmdb reads its pages from memory rather than with two or three system calls a page where it
// can (not on Windows: see openDatabase). The system shares the mapped pages with its file cache,
// so a large catalogue costs the reader no memory of its own.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    // Ok, or the reader's exit status that tells why the file cannot be read.
    int open(const NativeChar* path);
    void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

// The handle libmdb reads the file through, or the exit status that tells why there is none.
struct Database {
    MdbHandle* mdb;
    int status;
};

#ifdef _WIN32
int FileBytes::open(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA info {};
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &info))
        return jet::ReaderExit::FileMissing;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return jet::ReaderExit::NotAccess;
    // Shared for writing and deleting too: the owner may have the catalogue open in Access.
    const HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return jet::ReaderExit::FileUnreadable;
    LARGE_INTEGER size {};
    if (!::GetFileSizeEx(file, &size)) {
        ::CloseHandle(file);
        return jet::ReaderExit::FileUnreadable;
    }
    if (size.QuadPart == 0) {
        ::CloseHandle(file);
        return jet::ReaderExit::NotAccess;
    }
    const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ::CloseHandle(file);  // the mapping keeps the file open
    if (!mapping)
        return jet::ReaderExit::FileUnreadable;
    data_ = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ::CloseHandle(mapping);  // the view keeps the mapping
    if (!data_)
        return jet::ReaderExit::FileUnreadable;
    size_ = std::size_t(size.QuadPart);
    return jet::ReaderExit::Ok;
}

FileBytes::~FileBytes()
{
    if (data_)
        ::UnmapViewOfFile(data_);
}

// libmdb opens the file itself from an ANSI path (fopen): libmdb for Windows cannot read pages
// from memory, as it lacks fmemopen. A name the ANSI code page cannot spell goes by its short
// 8.3 form, which is plain ASCII; nothing when the file system keeps no short names.
std::string ansiPath(const wchar_t* path)
{
    const auto ansi = [](const wchar_t* wide) -> std::string {
        BOOL lossy = FALSE;
        const int bytes = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, &lossy);
        if (bytes <= 1 || lossy)
            return {};
        std::string out(std::size_t(bytes - 1), '\0');
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, out.data(), bytes, nullptr, nullptr);
        return out;
    };
    if (std::string direct = ansi(path); !direct.empty())
        return direct;
    const DWORD units = ::GetShortPathNameW(path, nullptr, 0);
    if (units == 0)
        return {};
    std::wstring shortPath(units, L'\0');
    const DWORD written = ::GetShortPathNameW(path, shortPath.data(), units);
    if (written == 0 || written >= units)
        return {};
    shortPath.resize(written);
    return ansi(shortPath.c_str());
}

Database openDatabase(const wchar_t* path, const FileBytes&)
{
    const std::string ansi = ansiPath(path);
    if (ansi.empty())
        return {nullptr, jet::ReaderExit::FileUnreadable};
    MdbHandle* mdb = mdb_open(ansi.c_str(), MDB_NOFLAGS);
    return {mdb, mdb ? jet::ReaderExit::Ok : jet::ReaderExit::NotAccess};
}

// A table's name as libmdb holds names: UTF-8.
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
int FileBytes::open(const char* path)
{
    struct stat info {};
    if (::stat(path, &info) != 0)
        return jet::ReaderExit::FileMissing;
    if (!S_ISREG(info.st_mode) || info.st_size == 0)
        return jet::ReaderExit::NotAccess;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return jet::ReaderExit::FileUnreadable;
    void* bytes = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED)
        return jet::ReaderExit::FileUnreadable;
    data_ = bytes;
    size_ = std::size_t(info.st_size);
    return jet::ReaderExit::Ok;
}

FileBytes::~FileBytes()
{
    if (data_)
        ::munmap(data_, size_);
}

Database openDatabase(const char*, const FileBytes& bytes)
{
    MdbHandle* mdb = mdb_open_buffer(bytes.data(), bytes.size(), MDB_NOFLAGS);
    return {mdb, mdb ? jet::ReaderExit::Ok : jet::ReaderExit::NotAccess};
}

std::string utf8(const char* text)
{
    return text;
}
#endif

int run(const NativeChar* path, const std::string& tableName)
{
    FileBytes bytes;
    if (const int mapped = bytes.open(path); mapped != jet::ReaderExit::Ok)
        return mapped;
    const auto [mdb, opened] = openDatabase(path, bytes);
    if (!mdb)
        return opened;
    int status = jet::ReaderExit::Ok;
    {
        jet::MdbDecoder decoder(mdb, bytes.data(), std::uint64_t(bytes.size()));
        jet::wire::StreamWriter out(fileno(stdout));
        switch (decoder.decode(tableName, out)) {
        case jet::DecodeStatus::Ok:
            break;
        case jet::DecodeStatus::Stopped:
            status = jet::ReaderExit::OutputClosed;
            break;
        case jet::DecodeStatus::NoSuchTable:
            status = jet::ReaderExit::NoSuchTable;
            break;
        case jet::DecodeStatus::Damaged:
            status = jet::ReaderExit::Damaged;
            break;
        }
    }
    mdb_close(mdb);
    return status;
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
