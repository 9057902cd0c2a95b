#pragma once
// The encryption with a password of Access 2007 and later, as the Office documents of those
// versions are encrypted ([MS-OFFCRYPTO]): every page but the first is enciphered on its own,
// with a key or an initial vector made from the file's key and the page's "block key" (the
// file's encoding key with the page number, little-endian, laid over it by exclusive or).
//  - RC4 CryptoAPI (Access 2007): RC4, each page's key SHA-1 of the hash of the salt and the
//    password, and of the block key, cut to the key's size.
//  - Standard (AES under CryptoAPI): AES in ECB, each page's key made from the password's hash
//    hashed 50,000 times and the block key.
//  - Agile (Access 2010 and later): an XML description; the file's key is itself enciphered with
//    one made from the password, its salt and a count of rounds of hashing; each page is AES in
//    CBC, its initial vector the hash of the file's salt and the block key.
// A password is checked against the verifier the description holds before any page is read.
#include "Crypto.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace jet {

class OfficeEncryption {
public:
    enum class Opened { Ok, WrongPassword, Unsupported };

    // Reads the description, and checks the password (UTF-8) against it.
    static Opened open(std::string_view description, const std::array<unsigned char, 4>& encodingKey,
                       std::string_view password, std::unique_ptr<OfficeEncryption>& out);
    virtual ~OfficeEncryption() = default;

    // Deciphers the page in place (a whole page: a whole number of AES blocks).
    virtual bool decipherPage(std::uint32_t number, std::span<unsigned char> page) = 0;

protected:
    explicit OfficeEncryption(const std::array<unsigned char, 4>& encodingKey) : encodingKey_(encodingKey) {}
    std::array<unsigned char, 4> blockKey(std::uint32_t pageNumber) const;

private:
    std::array<unsigned char, 4> encodingKey_;
};

}  // namespace jet
