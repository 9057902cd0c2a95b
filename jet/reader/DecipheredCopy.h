#pragma once
// libmdb for Windows cannot read a file from memory: it opens the file itself and reads its pages
// through a stdio stream (AccessFile.cpp). For an encrypted file the reader is linked so that
// libmdb's reads (fread) come here (DecipheredCopyWindows.cpp): once a deciphered copy is given,
// every read of a stream other than standard input is served from the copy, at the place libmdb
// has sought to in the file, which is the copy's size. The copy is never written anywhere.
#include <cstdint>

namespace jet {

void serveReadsFrom(const void* copy, std::uint64_t size);

}  // namespace jet
