/*
 * Derives page keys for the three password encryptions an Access file may use, and deciphers pages
 * with them. OfficeEncryption::open first turns the UTF-8 password into UTF-16LE. It then reads
 * the description with the reader for its kind, builds one of the three classes and checks the
 * password against the description's verifier, handing the object out only when that check passes.
 * Each class keeps what it derived from the password: a hash, a rounds-hashed value, or the
 * unwrapped file key with its cipher. For each page it mixes that with blockKey, the page number
 * laid over the encoding key, to get the page's key or initial vector.
 */
#include "OfficeEncryption.h"

#include "EncryptionDescription.h"

#include <algorithm>
#include <cstring>

namespace jet {

namespace {

using crypto::Bytes;
using crypto::Decipher;
using crypto::Hash;

// A longer password is cut rather than refused: characters past the 255th are dropped.
constexpr std::size_t kMostPasswordCharacters = 255;
// Only StandardAes uses this fixed count; Agile takes its count of rounds from the description's
// spinCount.
constexpr std::uint32_t kStandardRounds = 50'000;

// The password as the key derivations take it: UTF-16LE, at most 255 characters.
Bytes passwordBytes(std::string_view utf8)
{
    Bytes out;
    std::size_t characters = 0;
    // The loop stops on the string's end or the character limit, whichever comes first.
    for (std::size_t i = 0; i < utf8.size() && characters < kMostPasswordCharacters;) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The sequence length is judged from the lead byte alone: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The lead byte keeps 0x1F for two bytes, 0x0F for three and 0x07 for four. For example,
        // "é" is C3 A9: 0xC3 & 0x1F = 0x03, then 0x03 << 6 | 0x29 = 0xE9, written as E9 00.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The i + k bound stops at the string's end, so a sequence cut short keeps only the bits
        // gathered so far.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        // The count is of code points, not UTF-16 units, so a character above U+FFFF counts once
        // but writes four bytes.
        ++characters;
        auto put = [&](char16_t unit) {
            out.push_back(static_cast<unsigned char>(unit & 0xFF));
            out.push_back(static_cast<unsigned char>(unit >> 8));
        };
        // Characters above the BMP become a surrogate pair. For example, U+1F600 gives 0xF600,
        // whose high ten bits 0x3D make D83D and whose low ten bits 0x200 make DE00.
        if (c >= 0x10000) {
            put(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            put(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            put(char16_t(c));
        }
    }
    return out;
}

// The result is least significant byte first, so 1 becomes 01 00 00 00. This is the form both page
// numbers and round numbers take.
std::array<unsigned char, 4> littleEndian(std::uint32_t value)
{
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

// The bytes cut to size, or padded with the byte.
Bytes toLength(Bytes bytes, std::size_t size, unsigned char pad)
{
    // The pad fills only when growing. A 20-byte SHA-1 asked for 32 bytes gains 12 pad bytes,
    // while a 64-byte SHA-512 asked for 32 keeps its first 32.
    bytes.resize(size, pad);
    return bytes;
}

// hash(salt + password), then hashed again with each round's number before it.
Bytes roundsOfHashing(Hash hash, std::span<const unsigned char> salt, std::span<const unsigned char> password,
                      std::uint32_t rounds)
{
    Bytes value = crypto::digest(hash, salt, password);
    // With rounds 0 the result is the single hash(salt + password).
    for (std::uint32_t round = 0; round < rounds; ++round) {
        const auto number = littleEndian(round);
        Bytes next = crypto::digest(hash, number, value);
        // The previous value is wiped before it is replaced, so earlier rounds are not left in
        // freed buffers.
        crypto::wipe(value);
        value = std::move(next);
    }
    return value;
}

bool sameBytes(std::span<const unsigned char> a, std::span<const unsigned char> b)
{
    // A difference in length counts as a mismatch; the contents are compared only when the lengths
    // agree.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The SHA-1 of salt and password is hashed once at construction; every key after that is one more
// SHA-1 over it and a block key.
class Rc4CryptoApi : public OfficeEncryption {
public:
    Rc4CryptoApi(const std::array<unsigned char, 4>& encodingKey, const CryptoApiDescription& description,
                 std::span<const unsigned char> password)
        : OfficeEncryption(encodingKey),
          baseHash_(crypto::digest(Hash::Sha1, description.salt, password)),
          keyBytes_(description.keyBits / 8)
    {
    }
    ~Rc4CryptoApi() override { crypto::wipe(baseHash_); }

    // RC4 is a stream cipher, so the verifier and its hash must be deciphered as one run of
    // keystream. Deciphering the hash apart would restart the keystream and never match.
    bool verify(const CryptoApiDescription& description)
    {
        // The verifier and its hash are one stream, under the key of block 0.
        Bytes stream = description.encryptedVerifier;
        stream.insert(stream.end(), description.encryptedVerifierHash.begin(), description.encryptedVerifierHash.end());
        const auto cipher = Decipher::make(Decipher::Kind::Rc4, key(littleEndian(0)));
        if (!cipher || !cipher->decipher(stream))
            return false;
        const std::span<const unsigned char> verifier(stream.data(), description.encryptedVerifier.size());
        const std::span<const unsigned char> hash(stream.data() + verifier.size(), stream.size() - verifier.size());
        const Bytes expected = crypto::digest(Hash::Sha1, verifier);
        // Only the first 20 bytes, SHA-1's size, of the deciphered hash are compared; anything
        // past them is ignored.
        return hash.size() >= expected.size() && sameBytes(hash.first(expected.size()), expected);
    }

    bool decipherPage(std::uint32_t number, std::span<unsigned char> page) override
    {
        // A fresh cipher is made for each page, so every page's keystream starts at its own
        // beginning, whatever page was read before.
        const auto cipher = Decipher::make(Decipher::Kind::Rc4, key(blockKey(number)));
        return cipher && cipher->decipher(page);
    }

private:
    Bytes key(std::span<const unsigned char> block) const
    {
        Bytes key = crypto::digest(Hash::Sha1, baseHash_, block);
        // The SHA-1 is cut to the key's size: 128 bits keep 16 of its 20 bytes.
        key.resize(keyBytes_);
        if (keyBytes_ == 5)  // a 40-bit key is used as 128 bits, zero beyond its own
            key.resize(16, 0);
        return key;
    }

    Bytes baseHash_;
    std::size_t keyBytes_;
};

// The password's salted hash goes through 50,000 rounds once, at construction; each page's key is
// then derived from it and the block key.
class StandardAes : public OfficeEncryption {
public:
    StandardAes(const std::array<unsigned char, 4>& encodingKey, const CryptoApiDescription& description,
                std::span<const unsigned char> password)
        : OfficeEncryption(encodingKey),
          hashed_(roundsOfHashing(Hash::Sha1, description.salt, password, kStandardRounds)),
          keyBytes_(description.keyBits / 8)
    {
    }
    ~StandardAes() override { crypto::wipe(hashed_); }

    bool verify(const CryptoApiDescription& description)
    {
        // The key of block 0 checks the password.
        const auto cipher = Decipher::make(Decipher::Kind::AesEcb, key(littleEndian(0)));
        Bytes verifier = description.encryptedVerifier;
        Bytes hash = description.encryptedVerifierHash;
        // In ECB no block depends on another, so the verifier and its hash can be deciphered apart
        // with one cipher.
        if (!cipher || !cipher->decipher(verifier) || !cipher->decipher(hash))
            return false;
        const Bytes expected = crypto::digest(Hash::Sha1, verifier);
        // The deciphered hash is padded to whole AES blocks, for example 32 bytes; only its first
        // 20 are compared.
        return hash.size() >= expected.size() && sameBytes(std::span(hash).first(expected.size()), expected);
    }

    bool decipherPage(std::uint32_t number, std::span<unsigned char> page) override
    {
        const auto cipher = Decipher::make(Decipher::Kind::AesEcb, key(blockKey(number)));
        return cipher && cipher->decipher(page);
    }

private:
    Bytes key(std::span<const unsigned char> block) const
    {
        // The derivation follows the CryptoAPI form: the hash is laid over two 64-byte buffers,
        // one of 0x36 and one of 0x5C. Each buffer is hashed, and the two 20-byte results are
        // joined to make 40 bytes.
        const Bytes final = crypto::digest(Hash::Sha1, hashed_, block);
        auto derive = [&](unsigned char fill) {
            Bytes buffer(64, fill);
            for (std::size_t i = 0; i < final.size(); ++i)
                buffer[i] ^= final[i];
            return crypto::digest(Hash::Sha1, buffer);
        };
        Bytes key = derive(0x36);
        const Bytes second = derive(0x5C);
        key.insert(key.end(), second.begin(), second.end());
        // The joined bytes are cut to the key's size: 16 for AES-128 and 32 for AES-256, both
        // within the 40 bytes.
        key.resize(keyBytes_);
        return key;
    }

    Bytes hashed_;
    std::size_t keyBytes_;
};

// Unlike the other two classes, no key exists until open succeeds. The password unwraps the file's
// own key, which then deciphers every page with a per-page initial vector.
class Agile : public OfficeEncryption {
public:
    Agile(const std::array<unsigned char, 4>& encodingKey, const AgileDescription& description)
        : OfficeEncryption(encodingKey), description_(description)
    {
    }
    ~Agile() override { crypto::wipe(key_); }

    // Checks the password and, when it is right, takes the file's key.
    bool open(std::span<const unsigned char> password)
    {
        // There are three block keys, one for each value the description enciphers. Each gives a
        // different key from the same hashed password.
        static constexpr unsigned char verifierInput[] = {0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79};
        static constexpr unsigned char verifierValue[] = {0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e};
        static constexpr unsigned char keyValue[] = {0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6};
        const AgileDescription::Encryptor& encryptor = description_.password;
        Bytes hashed = roundsOfHashing(encryptor.hash, encryptor.salt, password, encryptor.spinCount);
        // The key is the hash of the rounds-hashed password and the block, fitted to the key size
        // with 0x36. The IV is the password salt fitted to the block size. Ciphertext that is not
        // whole blocks, or a failed decipher, yields an empty result.
        auto decipherWith = [&](std::span<const unsigned char> block, const Bytes& enciphered) -> Bytes {
            Bytes key = toLength(crypto::digest(encryptor.hash, hashed, block), encryptor.keyBits / 8, 0x36);
            const auto cipher = Decipher::make(Decipher::Kind::AesCbc, key);
            crypto::wipe(key);
            Bytes plain = enciphered;
            const Bytes iv = toLength(encryptor.salt, encryptor.blockSize, 0x36);
            if (!cipher || plain.size() % encryptor.blockSize != 0 || !cipher->decipher(plain, iv))
                return {};
            return plain;
        };
        const Bytes input = decipherWith(verifierInput, encryptor.encryptedVerifierHashInput);
        const Bytes value = decipherWith(verifierValue, encryptor.encryptedVerifierHashValue);
        // The input is deciphered to whole blocks; only its first salt-sized bytes were hashed.
        // Taking min keeps a short result from reading past its end.
        const std::size_t saltBytes = std::min(input.size(), encryptor.salt.size());
        const Bytes expected = crypto::digest(encryptor.hash, std::span(input).first(saltBytes));
        // An empty input counts as wrong, so a failed decipher cannot pass by matching the hash of
        // nothing.
        bool right = !input.empty() && value.size() >= expected.size()
                     && sameBytes(std::span(value).first(expected.size()), expected);
        if (right) {
            key_ = decipherWith(keyValue, encryptor.encryptedKeyValue);
            // The unwrapped key must hold at least keyData's key size, for example 32 bytes for
            // 256 bits. It is then cut to exactly that size.
            right = key_.size() >= description_.keyData.keyBits / 8;
            key_.resize(description_.keyData.keyBits / 8);
            // One cipher is kept for the object's life; each page supplies its own IV to it.
            cipher_ = Decipher::make(Decipher::Kind::AesCbc, key_);
            right = right && cipher_;
        }
        crypto::wipe(hashed);
        return right;
    }

    // This may be called only after open returned true: cipher_ is null before that, or after a
    // failed open.
    bool decipherPage(std::uint32_t number, std::span<unsigned char> page) override
    {
        const AgileDescription::KeyData& keyData = description_.keyData;
        const auto block = blockKey(number);
        // The IV is the hash of keyData's salt and the block key, fitted to the block size; a
        // 64-byte SHA-512 keeps its first 16.
        const Bytes iv = toLength(crypto::digest(keyData.hash, keyData.salt, block), keyData.blockSize, 0x36);
        return page.size() % keyData.blockSize == 0 && cipher_->decipher(page, iv);
    }

private:
    AgileDescription description_;
    Bytes key_;
    std::unique_ptr<Decipher> cipher_;
};

}  // namespace

// The page number is little-endian, laid byte by byte over the encoding key. For example, page 3
// with key 12 34 56 78 gives 11 34 56 78.
std::array<unsigned char, 4> OfficeEncryption::blockKey(std::uint32_t pageNumber) const
{
    std::array<unsigned char, 4> block = littleEndian(pageNumber);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] ^= encodingKey_[i];
    return block;
}

OfficeEncryption::Opened OfficeEncryption::open(std::string_view description, const std::array<unsigned char, 4>& encodingKey,
                                                std::string_view password, std::unique_ptr<OfficeEncryption>& out)
{
    Bytes passwordUtf16 = passwordBytes(password);
    // The result stays Unsupported when the kind is Unknown or the description for a known kind
    // cannot be read.
    Opened opened = Opened::Unsupported;
    switch (encryptionKindOf(description)) {
    case EncryptionKind::Rc4CryptoApi:
    case EncryptionKind::StandardAes:
        if (const std::optional<CryptoApiDescription> read = readCryptoApiDescription(description)) {
            if (read->aes) {
                // Constructing StandardAes already runs the 50,000 rounds of hashing before
                // verify.
                auto standard = std::make_unique<StandardAes>(encodingKey, *read, passwordUtf16);
                opened = standard->verify(*read) ? Opened::Ok : Opened::WrongPassword;
                out = std::move(standard);
            } else {
                auto rc4 = std::make_unique<Rc4CryptoApi>(encodingKey, *read, passwordUtf16);
                opened = rc4->verify(*read) ? Opened::Ok : Opened::WrongPassword;
                out = std::move(rc4);
            }
        }
        break;
    case EncryptionKind::Agile:
        if (const std::optional<AgileDescription> read = readAgileDescription(description)) {
            auto agile = std::make_unique<Agile>(encodingKey, *read);
            opened = agile->open(passwordUtf16) ? Opened::Ok : Opened::WrongPassword;
            out = std::move(agile);
        }
        break;
    case EncryptionKind::Unknown:
        break;
    }
    // The UTF-16 copy of the password is wiped on every path once the derivations have used it.
    crypto::wipe(passwordUtf16);
    // On a wrong password the object built for it is dropped here, so out holds an object only
    // together with Ok.
    if (opened != Opened::Ok)
        out.reset();
    return opened;
}

}  // namespace jet
