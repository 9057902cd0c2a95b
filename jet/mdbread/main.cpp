// velk-mdbread: decodes one table of an Access file and writes it to standard output in the
// wire format of WireFormat.h. VELK runs it as a child process, so that a damaged file that
// makes libmdb crash or loop takes down only this process.
//
//   velk-mdbread <file> <table>     the table, as the wire format
//   velk-mdbread --list <file>      the names of the user tables, one a line
//
// Exit status: see ReaderExit.h.
#include "MdbDecoder.h"
#include "ReaderExit.h"
#include "WireFormat.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace {

int run(const char* path, const char* tableName)
{
    struct stat info {};
    if (::stat(path, &info) != 0)
        return jet::ReaderExit::FileMissing;
    if (!S_ISREG(info.st_mode))
        return jet::ReaderExit::NotAccess;
    if (::access(path, R_OK) != 0)
        return jet::ReaderExit::FileUnreadable;
    if (info.st_size == 0)
        return jet::ReaderExit::NotAccess;
    // Mapped read-only, so that libmdb reads its pages from memory rather than with two or
    // three system calls a page.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return jet::ReaderExit::FileUnreadable;
    void* bytes = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED)
        return jet::ReaderExit::FileUnreadable;
    MdbHandle* mdb = mdb_open_buffer(bytes, std::size_t(info.st_size), MDB_NOFLAGS);
    if (!mdb) {
        ::munmap(bytes, std::size_t(info.st_size));
        return jet::ReaderExit::NotAccess;
    }
    int status = jet::ReaderExit::Ok;
    {
        jet::MdbDecoder decoder(mdb, std::uint64_t(info.st_size));
        if (!tableName) {
            for (const std::string& name : decoder.tableNames())
                std::printf("%s\n", name.c_str());
        } else {
            jet::wire::Table table;
            switch (decoder.decode(tableName, table)) {
            case jet::DecodeStatus::Ok:
                if (!jet::wire::write(STDOUT_FILENO, table))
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
    }
    mdb_close(mdb);
    ::munmap(bytes, std::size_t(info.st_size));
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a reader stuck in a damaged file dies with VELK
#endif
#ifdef F_SETPIPE_SZ
    ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);  // fewer, larger hand-overs; best effort
#endif
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0)
        return run(argv[2], nullptr);
    if (argc == 3)
        return run(argv[1], argv[2]);
    std::fprintf(stderr, "uso: velk-mdbread <archivo> <tabla> | --list <archivo>\n");
    return jet::ReaderExit::Usage;
}
