#pragma once
// The description of an encryption with a password that Access 2007 and later keep in a file's
// first page, in the two forms of [MS-OFFCRYPTO]: the binary header and verifier of CryptoAPI
// (RC4, or AES in "standard" encryption), and the XML of "agile" encryption. Only what the
// reader can decipher is read: AES in CBC under SHA-1 or SHA-2 for agile encryption, RC4 or AES
// under SHA-1 for CryptoAPI; anything else is a kind the reader does not know.
#include "Crypto.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace jet {

enum class EncryptionKind { Unknown, Rc4CryptoApi, StandardAes, Agile };

EncryptionKind encryptionKindOf(std::string_view description);

struct CryptoApiDescription {
    bool aes = false;
    std::size_t keyBits = 0;
    crypto::Bytes salt;
    crypto::Bytes encryptedVerifier;
    crypto::Bytes encryptedVerifierHash;
};
std::optional<CryptoApiDescription> readCryptoApiDescription(std::string_view description);

struct AgileDescription {
    // How the pages are enciphered.
    struct KeyData {
        crypto::Hash hash = crypto::Hash::Sha1;
        std::size_t keyBits = 0;
        std::size_t blockSize = 0;
        crypto::Bytes salt;
    } keyData;
    // How the file's key is enciphered with one made from the password.
    struct Encryptor {
        crypto::Hash hash = crypto::Hash::Sha1;
        std::size_t keyBits = 0;
        std::size_t blockSize = 0;
        std::uint32_t spinCount = 0;
        crypto::Bytes salt;
        crypto::Bytes encryptedVerifierHashInput;
        crypto::Bytes encryptedVerifierHashValue;
        crypto::Bytes encryptedKeyValue;
    } password;
};
std::optional<AgileDescription> readAgileDescription(std::string_view description);

}  // namespace jet
