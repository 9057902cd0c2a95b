#pragma once
// An Access file opened for decoding: its bytes mapped read-only, then libmdb's handle on it (once
// the reader is confined, Sandbox.h, so that libmdb reads no byte before). The
// decoder reads records and long values in place from the mapping, and libmdb reads its pages
// from memory rather than with two or three system calls a page, where it can (not on Windows:
// see AccessFileWindows.cpp). The system shares the mapped pages with its file cache, so a large catalogue
// costs the reader no memory of its own.
#include "MdbDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

class OfficeEncryption;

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

    // Maps the file: ReaderExit::Ok, or the reader's exit status that tells why it cannot be read.
    int open(const NativePath& path);
    // An encrypted file: deciphers a copy of it, in the reader's own memory, that takes the file's
    // place from then on; its header then says it is not encrypted. False when a page cannot be.
    bool decipher(OfficeEncryption& encryption, int version);
    // Then libmdb's handle on the file opened: ReaderExit::Ok, or the reader's exit status.
    int openHandle();

    MdbHandle* handle() const { return mdb_; }
    const void* bytes() const { return deciphered_.empty() ? data_ : deciphered_.data(); }
    std::uint64_t size() const { return size_; }

private:
    NativePath path_;
    void* data_ = nullptr;
    std::vector<unsigned char> deciphered_;
    std::uint64_t size_ = 0;
    MdbHandle* mdb_ = nullptr;
};

}  // namespace jet
