// The crypto of the reader through libgcrypt.
#include "Crypto.h"

#include <gcrypt.h>

namespace jet::crypto {

namespace {

int algorithmOf(Hash hash)
{
    switch (hash) {
    case Hash::Sha1:
        return GCRY_MD_SHA1;
    case Hash::Sha256:
        return GCRY_MD_SHA256;
    case Hash::Sha384:
        return GCRY_MD_SHA384;
    case Hash::Sha512:
        return GCRY_MD_SHA512;
    }
    // Reached only for a value outside the enum.
    return GCRY_MD_NONE;
}

// Owns an open libgcrypt cipher handle and closes it on destruction; the key is set in
// Decipher::make.
class GcryptDecipher : public Decipher {
public:
    explicit GcryptDecipher(gcry_cipher_hd_t handle) : handle_(handle) {}
    ~GcryptDecipher() override { gcry_cipher_close(handle_); }

    bool decipher(std::span<unsigned char> data, std::span<const unsigned char> iv) override
    {
        // An empty iv leaves the handle's vector as it is, which suits RC4 and ECB.
        if (!iv.empty() && gcry_cipher_setiv(handle_, iv.data(), iv.size()) != 0)
            return false;
        // A null input with length 0 makes libgcrypt decipher the buffer in place.
        return gcry_cipher_decrypt(handle_, data.data(), data.size(), nullptr, 0) == 0;
    }

private:
    gcry_cipher_hd_t handle_;
};

}  // namespace

bool initialize()
{
    // Reads the system's settings (FIPS mode, hardware features) now, while the reader may.
    if (!gcry_check_version(GCRYPT_VERSION))
        return false;
    // Secure memory is turned off before initialization is marked finished, because libgcrypt
    // expects its setup calls before that mark.
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    // Confirms that libgcrypt accepts the initialization as finished.
    return gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P) != 0;
}

std::size_t hashSize(Hash hash)
{
    return gcry_md_get_algo_dlen(algorithmOf(hash));
}

Bytes digest(Hash hash, std::span<const std::span<const unsigned char>> parts)
{
    gcry_md_hd_t handle = nullptr;
    if (gcry_md_open(&handle, algorithmOf(hash), 0) != 0)
        return {};
    for (const std::span<const unsigned char> part : parts)
        gcry_md_write(handle, part.data(), part.size());
    // Reading finalizes the hash; the result is copied before the handle is closed, which frees
    // it.
    const unsigned char* result = gcry_md_read(handle, 0);
    Bytes out(result, result + hashSize(hash));
    gcry_md_close(handle);
    return out;
}

std::unique_ptr<Decipher> Decipher::make(Kind kind, std::span<const unsigned char> key)
{
    // RC4 is a stream cipher with a key of any length; AES takes its variant from the key's size.
    int algorithm = GCRY_CIPHER_ARCFOUR;
    int mode = GCRY_CIPHER_MODE_STREAM;
    if (kind != Kind::Rc4) {
        mode = kind == Kind::AesCbc ? GCRY_CIPHER_MODE_CBC : GCRY_CIPHER_MODE_ECB;
        switch (key.size()) {
        case 16:
            algorithm = GCRY_CIPHER_AES128;
            break;
        case 24:
            algorithm = GCRY_CIPHER_AES192;
            break;
        case 32:
            algorithm = GCRY_CIPHER_AES256;
            break;
        default:
            return nullptr;
        }
    }
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, algorithm, mode, 0) != 0)
        return nullptr;
    // On a refused key the handle is closed here, since no GcryptDecipher owns it yet.
    if (gcry_cipher_setkey(handle, key.data(), key.size()) != 0) {
        gcry_cipher_close(handle);
        return nullptr;
    }
    return std::make_unique<GcryptDecipher>(handle);
}

void wipe(void* data, std::size_t size)
{
    // Writes through a volatile pointer so the compiler cannot drop the stores as dead.
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

}  // namespace jet::crypto
