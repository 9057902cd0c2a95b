#include "FileHeader.h"

#include "JetText.h"

#include <algorithm>
#include <cstring>

namespace jet {

namespace {

constexpr std::size_t kSignatureOffset = 4;
constexpr std::string_view kJetSignature{"Standard Jet DB\0", 16};
constexpr std::string_view kAceSignature{"Standard ACE DB\0", 16};
constexpr std::size_t kVersionOffset = 0x14;
constexpr std::size_t kCodePageOffset = 0x3c;
constexpr std::size_t kPasswordOffset = 0x42;
constexpr std::size_t kJet3PasswordBytes = 20;
constexpr std::size_t kCreationDateOffset = 0x72;  // masks the Jet 4 password further
constexpr std::size_t kEncryptionInfoOffset = 0x299;
constexpr std::size_t kFirstPageBytes = 2048;  // the smaller page size: what every file has
constexpr int kLastKnownVersion = 6;            // Access 2019
// The key, twice: RC4 repeats a key to fill its table, so that the key of four bytes and the same
// key twice are one key, and the crypto library takes no key shorter than five bytes.
constexpr unsigned char kHeaderKey[] = {0xC7, 0xDA, 0x39, 0x6B, 0xC7, 0xDA, 0x39, 0x6B};

std::size_t maskedBytes(int version)
{
    return version == 0 ? 126 : 128;
}

bool unmask(unsigned char* header, int version)
{
    const auto mask = crypto::Decipher::make(crypto::Decipher::Kind::Rc4, kHeaderKey);
    return mask && mask->decipher({header + kHeaderMaskStart, maskedBytes(version)});
}

}  // namespace

bool FileHeader::hasDatabasePassword() const
{
    const std::size_t bytes = jet3() ? kJet3PasswordBytes : password.size();
    return std::any_of(password.begin(), password.begin() + std::ptrdiff_t(bytes), [](unsigned char b) { return b != 0; });
}

std::optional<FileHeader> readFileHeader(const void* bytes, std::uint64_t size)
{
    if (size < kFirstPageBytes)
        return std::nullopt;
    unsigned char page[kFirstPageBytes];
    std::memcpy(page, bytes, sizeof page);
    const std::string_view signature(reinterpret_cast<const char*>(page) + kSignatureOffset, kJetSignature.size());
    if (page[0] != 0 || (signature != kJetSignature && signature != kAceSignature))
        return std::nullopt;
    FileHeader header;
    header.version = page[kVersionOffset];
    if (header.version > kLastKnownVersion) {
        header.format = FileHeader::Format::NewerAccess;
        return header;
    }
    if (!unmask(page, header.version))
        return std::nullopt;
    std::memcpy(header.encodingKey.data(), page + kEncodingKeyOffset, header.encodingKey.size());
    header.codePage = std::uint16_t(page[kCodePageOffset] | page[kCodePageOffset + 1] << 8);
    const bool keyed = std::any_of(header.encodingKey.begin(), header.encodingKey.end(), [](unsigned char b) { return b != 0; });
    header.encrypted = keyed && header.version >= 2;
    if (header.encrypted) {
        // The description lies past the masked part, on the page of 4,096 bytes these versions have.
        const auto* raw = static_cast<const unsigned char*>(bytes);
        const std::size_t length = raw[kEncryptionInfoOffset] | raw[kEncryptionInfoOffset + 1] << 8;
        if (size < 4096 || kEncryptionInfoOffset + 2 + length > 4096)
            return std::nullopt;
        header.encryptionInfo = {reinterpret_cast<const char*>(raw) + kEncryptionInfoOffset + 2, length};
        return header;
    }
    if (header.jet3()) {
        std::memcpy(header.password.data(), page + kPasswordOffset, kJet3PasswordBytes);
        return header;
    }
    std::memcpy(header.password.data(), page + kPasswordOffset, header.password.size());
    double created = 0;
    std::memcpy(&created, page + kCreationDateOffset, sizeof created);
    // Creation dates are days since 1899: a whole number of days well within 32 bits.
    const auto days = created > -2147483648.0 && created < 2147483647.0 ? std::int32_t(created) : 0;
    unsigned char dateMask[4];
    std::memcpy(dateMask, &days, sizeof dateMask);
    for (std::size_t i = 0; i < header.password.size(); ++i)
        header.password[i] ^= dateMask[i % 4];
    return header;
}

bool matchesDatabasePassword(const FileHeader& header, std::string_view password)
{
    std::string stored;
    if (header.jet3()) {
        const std::size_t length = std::size_t(
            std::find(header.password.begin(), header.password.begin() + kJet3PasswordBytes, 0) - header.password.begin());
        CodePage codePage;
        codePage.load(header.codePage);
        codePage.append({reinterpret_cast<const char*>(header.password.data()), length}, stored);
    } else {
        std::size_t length = 0;
        while (length + 1 < header.password.size() && (header.password[length] | header.password[length + 1]) != 0)
            length += 2;
        appendUtf16le({reinterpret_cast<const char*>(header.password.data()), length}, stored);
    }
    const bool same = stored == password;
    crypto::wipe(stored.data(), stored.size());
    return same;
}

void clearEncodingKey(unsigned char* firstPage, int version)
{
    unmask(firstPage, version);
    std::memset(firstPage + kEncodingKeyOffset, 0, 4);
    unmask(firstPage, version);  // the mask is a stream cipher: applied twice, it is gone
}

}  // namespace jet
