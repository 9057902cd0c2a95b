#pragma once
// The hashes and ciphers the reader needs for the files Access protects with a password, from the
// system's own crypto library: libgcrypt (CryptoGcrypt.cpp) or Windows' CNG (CryptoWindows.cpp).
// The library is made ready before the reader is confined (initialize()); from then on it takes
// nothing more from the system.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace jet::crypto {

using Bytes = std::vector<unsigned char>;

// False when the library cannot be made ready: then no protected file can be opened.
bool initialize();

enum class Hash { Sha1, Sha256, Sha384, Sha512 };

std::size_t hashSize(Hash hash);
// The hash of the parts, one after the other.
Bytes digest(Hash hash, std::span<const std::span<const unsigned char>> parts);
inline Bytes digest(Hash hash, std::span<const unsigned char> a, std::span<const unsigned char> b = {})
{
    const std::span<const unsigned char> parts[] = {a, b};
    return digest(hash, parts);
}

// A cipher with one key that deciphers in place.
class Decipher {
public:
    enum class Kind { Rc4, AesCbc, AesEcb };
    // Null when the library refuses the key (a size AES does not have).
    static std::unique_ptr<Decipher> make(Kind kind, std::span<const unsigned char> key);
    virtual ~Decipher() = default;
    // Deciphers data, a whole number of blocks for AES; iv for CBC (the block's size), else empty.
    virtual bool decipher(std::span<unsigned char> data, std::span<const unsigned char> iv = {}) = 0;
};

// Overwrites memory that held a secret, in a way the compiler keeps.
void wipe(void* data, std::size_t size);
inline void wipe(Bytes& bytes)
{
    wipe(bytes.data(), bytes.size());
}

}  // namespace jet::crypto
