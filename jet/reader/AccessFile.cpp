// What both systems share of an opened file: the deciphered copy of an encrypted one.
#include "AccessFile.h"

#include "FileHeader.h"
#include "OfficeEncryption.h"

namespace jet {

bool AccessFile::decipher(OfficeEncryption& encryption, int version)
{
    constexpr std::size_t kPageBytes = 4096;  // the page of every version that encrypts
    if (size_ % kPageBytes != 0)
        return false;
    const auto* file = static_cast<const unsigned char*>(data_);
    deciphered_.assign(file, file + size_);
    clearEncodingKey(deciphered_.data(), version);
    for (std::uint64_t page = 1; page < size_ / kPageBytes; ++page)
        if (!encryption.decipherPage(std::uint32_t(page), {deciphered_.data() + page * kPageBytes, kPageBytes}))
            return false;
    return true;
}

}  // namespace jet
