// libmdb's reads of the encrypted file, served from its deciphered copy (DecipheredCopy.h). The
// linker sends libmdb's calls to fread here (-Wl,--wrap=fread); __real_fread is the C library's.
#include "DecipheredCopy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" std::size_t __real_fread(void* buffer, std::size_t size, std::size_t count, std::FILE* stream);

namespace {

const unsigned char* copyBytes = nullptr;
std::uint64_t copySize = 0;

}  // namespace

namespace jet {

void serveReadsFrom(const void* copy, std::uint64_t size)
{
    copyBytes = static_cast<const unsigned char*>(copy);
    copySize = size;
}

}  // namespace jet

extern "C" std::size_t __wrap_fread(void* buffer, std::size_t size, std::size_t count, std::FILE* stream)
{
    if (!copyBytes || stream == stdin || size == 0)
        return __real_fread(buffer, size, count, stream);
    const long long at = ::_ftelli64(stream);
    if (at < 0)
        return 0;
    const std::uint64_t start = std::uint64_t(at);
    const std::uint64_t available = start < copySize ? copySize - start : 0;
    const std::uint64_t items = std::min<std::uint64_t>(count, available / size);
    std::memcpy(buffer, copyBytes + start, std::size_t(items * size));
    ::_fseeki64(stream, at + static_cast<long long>(items * size), SEEK_SET);
    return std::size_t(items);
}
