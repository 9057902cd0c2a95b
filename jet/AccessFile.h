#pragma once
// An Access file opened for decoding: its bytes mapped read-only, and libmdb's handle on it. The
// decoder reads records and long values in place from the mapping, and libmdb reads its pages
// from memory rather than with two or three system calls a page, where it can (not on Windows:
// see AccessFile.cpp). The system shares the mapped pages with its file cache, so a large catalogue
// costs the reader no memory of its own.
#include "MdbDecoder.h"

#include <cstdint>
#include <string>

namespace jet {

#ifdef _WIN32
using NativePath = std::wstring;  // UTF-16, as Windows names files whatever its code page
#else
using NativePath = std::string;   // the bytes the system names the file with
#endif

class AccessFile {
public:
    AccessFile() = default;
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;
    ~AccessFile();

    // ReaderExit::Ok, or the reader's exit status that tells why the file cannot be read.
    int open(const NativePath& path);

    MdbHandle* handle() const { return mdb_; }
    const void* bytes() const { return data_; }
    std::uint64_t size() const { return size_; }

private:
    int map(const NativePath& path);
    int openHandle(const NativePath& path);

    void* data_ = nullptr;
    std::uint64_t size_ = 0;
    MdbHandle* mdb_ = nullptr;
};

}  // namespace jet
