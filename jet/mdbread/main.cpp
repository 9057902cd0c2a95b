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
#include "ReaderExit.h"
#include "Sandbox.h"
#include "WireFormat.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <vector>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// The file's bytes, read-only, for libmdb to read its pages from memory rather than with two or
// three system calls a page: mapped where the system can, read whole elsewhere.
class FileBytes {
public:
    bool open(const char* path, std::size_t size)
    {
        size_ = size;
#ifdef _WIN32
        std::FILE* f = std::fopen(path, "rb");
        if (!f)
            return false;
        copy_.resize(size);
        const bool whole = std::fread(copy_.data(), 1, size, f) == size;
        std::fclose(f);
        data_ = copy_.data();
        return whole;
#else
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (bytes == MAP_FAILED)
            return false;
        data_ = bytes;
        return true;
#endif
    }
    ~FileBytes()
    {
#ifndef _WIN32
        if (data_)
            ::munmap(data_, size_);
#endif
    }
    void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
#ifdef _WIN32
    std::vector<char> copy_;
#endif
};

int run(const char* path, const char* tableName)
{
    struct stat info {};
    if (::stat(path, &info) != 0)
        return jet::ReaderExit::FileMissing;
    if (!S_ISREG(info.st_mode))
        return jet::ReaderExit::NotAccess;
    if (info.st_size == 0)
        return jet::ReaderExit::NotAccess;
    FileBytes bytes;
    if (!bytes.open(path, std::size_t(info.st_size)))
        return jet::ReaderExit::FileUnreadable;
    jet::MdbDecoder::loadSystemData(bytes.data(), bytes.size());
    if (!jet::sandbox::confine(bytes.size()))
        return jet::ReaderExit::Unconfined;
    MdbHandle* mdb = mdb_open_buffer(bytes.data(), bytes.size(), MDB_NOFLAGS);
    if (!mdb)
        return jet::ReaderExit::NotAccess;
    int status = jet::ReaderExit::Ok;
    {
        jet::MdbDecoder decoder(mdb, bytes.data(), std::uint64_t(info.st_size));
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

int main(int argc, char** argv)
{
#ifdef _WIN32
    ::_setmode(::_fileno(stdout), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write
#endif
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a reader stuck in a damaged file dies with VELK
#endif
#ifdef F_SETPIPE_SZ
    ::fcntl(fileno(stdout), F_SETPIPE_SZ, 1 << 20);  // fewer, larger hand-overs; best effort
#endif
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("velk-mdbread %s\n", VELK_VERSION);
        return jet::ReaderExit::Ok;
    }
    if (argc == 3)
        return run(argv[1], argv[2]);
    std::fprintf(stderr, "uso: velk-mdbread <archivo> <tabla> | --version\n");
    return jet::ReaderExit::Usage;
}
