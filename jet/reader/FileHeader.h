#pragma once
// What the first page of an Access file says of it, before libmdb opens it: which version of
// Access wrote it, and whether it is protected, and how. Part of that page is masked with a
// stream cipher whose key every file shares; it is unmasked here.
//  - Access 2007 and later encrypt every page but the first with a key made from the password
//    (OfficeEncryption.h); the first page then holds a non-zero "encoding key" and, at its
//    offset 0x299, the description of the encryption.
//  - Jet 3 and Jet 4 keep a database password in the first page; Access asks for it, though the
//    pages are not encrypted with it.
#include "Crypto.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jet {

struct FileHeader {
    enum class Format { Access, NewerAccess };
    Format format = Format::Access;
    int version = 0;  // 0 Jet 3, 1 Jet 4, 2 and above the versions of ACE (Access 2007 onwards)
    std::array<unsigned char, 4> encodingKey{};
    // Encrypted with a password (Access 2007 onwards): the encryption's description.
    bool encrypted = false;
    std::string_view encryptionInfo;
    // The database password of Jet 3 and Jet 4 as stored (unmasked); all zero when there is none.
    std::array<unsigned char, 40> password{};
    std::uint16_t codePage = 0;

    bool jet3() const { return version == 0; }
    bool hasDatabasePassword() const;
};

// The header of the file's bytes; none when they do not begin as an Access file does.
std::optional<FileHeader> readFileHeader(const void* bytes, std::uint64_t size);

// True when the password (UTF-8) is the file's database password. Jet 3 keeps it in the file's
// code page, Jet 4 in UTF-16; Access tells passwords apart by case.
bool matchesDatabasePassword(const FileHeader& header, std::string_view password);

// Where the file's encoding key and its masked header lie, and the key that masks the header.
inline constexpr std::size_t kHeaderMaskStart = 0x18;
inline constexpr std::size_t kEncodingKeyOffset = 0x3e;

// Puts a zero encoding key in a copy of the first page (its masked part masked again), for the
// copy of a file whose pages are already deciphered.
void clearEncodingKey(unsigned char* firstPage, int version);

}  // namespace jet
