/*
 * Parses the encryption description of a password-protected file. encryptionKindOf tells the kind
 * from its version numbers and flags. readCryptoApiDescription then reads the binary header and
 * verifier of the standard AES and RC4 CryptoAPI kinds, and readAgileDescription reads the XML of
 * the agile kind. A bounds-checked Reader walks the binary parts, while a small scanner pulls
 * element attributes out of the XML without a full parser and base64 decodes its binary values.
 * Each function returns nothing, or Unknown, when a field is missing or out of range.
 */
#include "EncryptionDescription.h"

#include <charconv>
#include <cstring>
#include <map>
#include <string>

namespace jet {

namespace {

// Flag and algorithm identifiers as the CryptoAPI header stores them.
constexpr std::uint32_t kCryptoApiFlag = 0x04;
constexpr std::uint32_t kAesFlag = 0x20;
constexpr std::uint32_t kRc4Algorithm = 0x6801;
constexpr std::uint32_t kAes128Algorithm = 0x660E;
constexpr std::uint32_t kAes256Algorithm = 0x6610;
constexpr std::uint32_t kSha1Algorithm = 0x8004;
constexpr std::size_t kCryptoApiSalt = 16;
constexpr std::size_t kCryptoApiHeaderFields = 32;  // eight numbers before the provider's name
constexpr std::size_t kAgileXmlOffset = 8;          // the version, then a reserved number
constexpr std::uint32_t kMostSpinCount = 10'000'000;  // the most [MS-OFFCRYPTO] allows

// Reads little-endian numbers and bytes from the description, refusing to run past it.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool u16(std::uint16_t& value) { return number(value); }
    bool u32(std::uint32_t& value) { return number(value); }
    bool bytes(std::size_t count, crypto::Bytes& out)
    {
        // The position never passes the end, so the subtraction cannot wrap.
        if (count > bytes_.size() - at_)
            return false;
        out.assign(bytes_.begin() + std::ptrdiff_t(at_), bytes_.begin() + std::ptrdiff_t(at_ + count));
        at_ += count;
        return true;
    }
    bool skip(std::size_t count)
    {
        if (count > bytes_.size() - at_)
            return false;
        at_ += count;
        return true;
    }

private:
    template <class T>
    bool number(T& value)
    {
        if (sizeof value > bytes_.size() - at_)
            return false;
        value = 0;
        for (std::size_t i = 0; i < sizeof value; ++i)
            value = T(value | T(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i));
        at_ += sizeof value;
        return true;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

bool version(std::string_view description, std::uint16_t& major, std::uint16_t& minor)
{
    Reader in(description);
    return in.u16(major) && in.u16(minor);
}

// The attributes of the first element whose name ends with the given one and that has the
// attribute wanted (an element of the key encryptor of passwords, whatever its prefix).
std::optional<std::map<std::string, std::string, std::less<>>> elementAttributes(std::string_view xml, std::string_view name,
                                                                                 std::string_view wanted)
{
    for (std::size_t open = xml.find('<'); open != std::string_view::npos; open = xml.find('<', open + 1)) {
        // A name ends at whitespace, '/' or '>'; a '<' with no such end means the text is cut
        // short.
        const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", open + 1);
        if (nameEnd == std::string_view::npos)
            return std::nullopt;
        const std::string_view element = xml.substr(open + 1, nameEnd - open - 1);
        // Matches "keyData" alone or after a prefix, as in "p:keyData", but not "xkeyData".
        if (!element.ends_with(name) || (element.size() > name.size() && element[element.size() - name.size() - 1] != ':'))
            continue;
        const std::size_t close = xml.find('>', nameEnd);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::map<std::string, std::string, std::less<>> attributes;
        std::string_view rest = xml.substr(nameEnd, close - nameEnd);
        // Each attribute is a name, '=' and a value in single or double quotes, with the closing
        // quote matching the opening one; a value without quotes ends the scan.
        for (std::size_t equals = rest.find('='); equals != std::string_view::npos; equals = rest.find('=')) {
            std::string_view key = rest.substr(0, equals);
            key.remove_prefix(std::min(key.find_first_not_of(" \t\r\n"), key.size()));
            while (!key.empty() && (key.back() == ' ' || key.back() == '\t' || key.back() == '\r' || key.back() == '\n'))
                key.remove_suffix(1);
            const std::size_t quote = rest.find_first_of("\"'", equals);
            if (quote == std::string_view::npos)
                break;
            const std::size_t endQuote = rest.find(rest[quote], quote + 1);
            if (endQuote == std::string_view::npos)
                break;
            // emplace keeps the first of two attributes with the same name.
            attributes.emplace(std::string(key), std::string(rest.substr(quote + 1, endQuote - quote - 1)));
            rest.remove_prefix(endQuote + 1);
        }
        // An element without the wanted attribute is passed over, and the search goes on to the
        // next one.
        if (attributes.find(wanted) != attributes.end())
            return attributes;
    }
    return std::nullopt;
}

bool base64(std::string_view text, crypto::Bytes& out)
{
    out.clear();
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int value;
        // Padding and whitespace are skipped wherever they appear; any other character outside the
        // alphabet fails.
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=' || c == ' ' || c == '\r' || c == '\n')
            continue;
        else
            return false;
        bits = bits << 6 | std::uint32_t(value);
        if (++count == 4) {
            out.push_back(static_cast<unsigned char>(bits >> 16));
            out.push_back(static_cast<unsigned char>(bits >> 8));
            out.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            count = 0;
        }
    }
    // Characters left over after whole groups of four: two give one byte, three give two, and one
    // alone is invalid. Example: "TWE=" leaves three characters, 18 bits, and yields the bytes of
    // "Ma".
    if (count == 2)
        out.push_back(static_cast<unsigned char>(bits >> 4));
    else if (count == 3) {
        out.push_back(static_cast<unsigned char>(bits >> 10));
        out.push_back(static_cast<unsigned char>(bits >> 2));
    } else if (count == 1)
        return false;
    return true;
}

bool unsignedOf(std::string_view text, std::uint32_t& value)
{
    // Empty text fails, since from_chars reads no digits; so does a sign or trailing text.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool hashOf(std::string_view name, crypto::Hash& hash)
{
    if (name == "SHA1")
        hash = crypto::Hash::Sha1;
    else if (name == "SHA256")
        hash = crypto::Hash::Sha256;
    else if (name == "SHA384")
        hash = crypto::Hash::Sha384;
    else if (name == "SHA512")
        hash = crypto::Hash::Sha512;
    else
        return false;
    return true;
}

// The cipher, its chaining, hash, key and block sizes and salt every agile element names.
template <class Attributes, class Target>
bool commonAttributes(const Attributes& attributes, Target& out)
{
    // A missing attribute reads as empty text, which fails every check below.
    const auto value = [&](std::string_view key) -> std::string_view {
        const auto found = attributes.find(key);
        return found == attributes.end() ? std::string_view() : std::string_view(found->second);
    };
    std::uint32_t keyBits = 0, blockSize = 0;
    if (value("cipherAlgorithm") != "AES" || value("cipherChaining") != "ChainingModeCBC"
        || !hashOf(value("hashAlgorithm"), out.hash) || !unsignedOf(value("keyBits"), keyBits)
        || !unsignedOf(value("blockSize"), blockSize) || !base64(value("saltValue"), out.salt))
        return false;
    // Accepts only AES-CBC with a 128, 192 or 256-bit key, 16-byte blocks and a non-empty salt.
    if ((keyBits != 128 && keyBits != 192 && keyBits != 256) || blockSize != 16 || out.salt.empty())
        return false;
    out.keyBits = keyBits;
    out.blockSize = blockSize;
    return true;
}

}  // namespace

EncryptionKind encryptionKindOf(std::string_view description)
{
    std::uint16_t major = 0, minor = 0;
    if (!version(description, major, minor))
        return EncryptionKind::Unknown;
    if (major == 4 && minor == 4)
        return EncryptionKind::Agile;
    // The CryptoAPI kinds have minor version 2 and major version 2, 3 or 4.
    if (minor != 2 || major < 2 || major > 4)
        return EncryptionKind::Unknown;
    Reader in(description);
    std::uint32_t flags = 0;
    if (!in.skip(4) || !in.u32(flags) || !(flags & kCryptoApiFlag))
        return EncryptionKind::Unknown;
    // Example: flags 0x24 give StandardAes, flags 0x04 give Rc4CryptoApi, and flags without 0x04
    // give Unknown.
    return flags & kAesFlag ? EncryptionKind::StandardAes : EncryptionKind::Rc4CryptoApi;
}

std::optional<CryptoApiDescription> readCryptoApiDescription(std::string_view description)
{
    Reader in(description);
    std::uint32_t copyOfFlags = 0, headerSize = 0;
    std::uint32_t flags = 0, sizeExtra = 0, algorithm = 0, hash = 0, keyBits = 0;
    // Skips the version, then reads the copy of the flags and the header's size. The header's
    // first five numbers are read, and the rest of it, including the provider's name, is skipped.
    // The size must cover the eight fixed numbers, so the subtraction of 20 cannot wrap.
    if (!in.skip(4) || !in.u32(copyOfFlags) || !in.u32(headerSize) || headerSize < kCryptoApiHeaderFields
        || !in.u32(flags) || !in.u32(sizeExtra) || !in.u32(algorithm) || !in.u32(hash) || !in.u32(keyBits)
        || !in.skip(headerSize - 20))
        return std::nullopt;
    CryptoApiDescription out;
    out.aes = flags & kAesFlag;
    // A hash identifier of 0 passes, as does SHA-1's.
    if (hash != 0 && hash != kSha1Algorithm)
        return std::nullopt;
    if (out.aes) {
        // For AES, an identifier of 0 or one from kAes128Algorithm to kAes256Algorithm passes; the
        // key size must be 128, 192 or 256 bits.
        if (algorithm != 0 && (algorithm < kAes128Algorithm || algorithm > kAes256Algorithm))
            return std::nullopt;
        if (keyBits != 128 && keyBits != 192 && keyBits != 256)
            return std::nullopt;
    } else {
        if (algorithm != 0 && algorithm != kRc4Algorithm)
            return std::nullopt;
        // An RC4 key size of 0 is read as 40 bits; the size must then be a whole number of bytes
        // from 40 to 128 bits.
        if (keyBits == 0)
            keyBits = 40;
        if (keyBits < 40 || keyBits > 128 || keyBits % 8 != 0)
            return std::nullopt;
    }
    out.keyBits = keyBits;
    std::uint32_t saltSize = 0, hashSize = 0;
    // The verifier's hash takes 32 bytes for AES, two 16-byte blocks, enough for the 20-byte hash;
    // otherwise it takes the stored hash size, which must be 20.
    if (!in.u32(saltSize) || saltSize != kCryptoApiSalt || !in.bytes(saltSize, out.salt)
        || !in.bytes(kCryptoApiSalt, out.encryptedVerifier) || !in.u32(hashSize)
        || !in.bytes(out.aes ? 32 : hashSize, out.encryptedVerifierHash) || hashSize != 20)
        return std::nullopt;
    return out;
}

std::optional<AgileDescription> readAgileDescription(std::string_view description)
{
    // The XML follows eight bytes of version and a reserved number, so a description of eight
    // bytes or less holds no XML.
    if (description.size() <= kAgileXmlOffset)
        return std::nullopt;
    const std::string_view xml = description.substr(kAgileXmlOffset);
    // The key-data element is told apart by its salt, and the password's key encryptor by its spin
    // count.
    const auto keyData = elementAttributes(xml, "keyData", "saltValue");
    const auto encryptor = elementAttributes(xml, "encryptedKey", "spinCount");
    if (!keyData || !encryptor)
        return std::nullopt;
    AgileDescription out;
    if (!commonAttributes(*keyData, out.keyData) || !commonAttributes(*encryptor, out.password))
        return std::nullopt;
    AgileDescription::Encryptor& password = out.password;
    const auto value = [&](std::string_view key) {
        const auto found = encryptor->find(key);
        return found == encryptor->end() ? std::string_view() : std::string_view(found->second);
    };
    // The spin count must be a plain number no greater than kMostSpinCount, and each encrypted
    // value must be base64 text.
    if (!unsignedOf(value("spinCount"), password.spinCount) || password.spinCount > kMostSpinCount
        || !base64(value("encryptedVerifierHashInput"), password.encryptedVerifierHashInput)
        || !base64(value("encryptedVerifierHashValue"), password.encryptedVerifierHashValue)
        || !base64(value("encryptedKeyValue"), password.encryptedKeyValue))
        return std::nullopt;
    return out;
}

}  // namespace jet
