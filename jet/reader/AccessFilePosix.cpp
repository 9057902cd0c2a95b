// The file mapped with mmap; libmdb reads its pages from the mapping (mdb_open_buffer).
#include "AccessFile.h"

#include "ReaderExit.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jet {

// stat tells a missing file from one that cannot be opened. An empty file, or one that is not
// regular, is refused before mmap, which cannot map zero bytes.
int AccessFile::open(const std::string& path)
{
    path_ = path;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return ReaderExit::FileMissing;
    if (!S_ISREG(info.st_mode) || info.st_size == 0)
        return ReaderExit::NotAccess;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReaderExit::FileUnreadable;
    void* bytes = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED)
        return ReaderExit::FileUnreadable;
    data_ = bytes;
    size_ = std::uint64_t(info.st_size);
    return ReaderExit::Ok;
}

int AccessFile::openHandle()
{
    // bytes() returns the deciphered copy once decipher has run, so decipher has to come first.
    mdb_ = mdb_open_buffer(const_cast<void*>(bytes()), std::size_t(size_), MDB_NOFLAGS);
    return mdb_ ? ReaderExit::Ok : ReaderExit::NotAccess;
}

AccessFile::~AccessFile()
{
    // The handle is closed before the unmap because it reads from the mapping.
    if (mdb_)
        mdb_close(mdb_);
    if (data_)
        ::munmap(data_, std::size_t(size_));
}

}  // namespace jet
