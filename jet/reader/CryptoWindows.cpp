// The crypto of the reader through Windows' CNG (bcrypt.dll). Every algorithm is opened in
// initialize(), before the reader is confined; after that only keys and hashes are made. Where CNG
// has no RC4 (wine's has none), RC4 is libmdb's own, the one it deciphers encoded Jet 4 pages with.
#include "Crypto.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdint>
#include <cstring>

// libmdb's RC4, used when CNG offers none.
extern "C" void mdbi_rc4(unsigned char* key, std::uint32_t keyLength, unsigned char* buffer, std::uint32_t length);

namespace jet::crypto {

namespace {

// One algorithm handle per hash and cipher, opened once by initialize() and kept for the life of
// the process; a null handle means it was not opened.
struct Providers {
    BCRYPT_ALG_HANDLE sha1 = nullptr;
    BCRYPT_ALG_HANDLE sha256 = nullptr;
    BCRYPT_ALG_HANDLE sha384 = nullptr;
    BCRYPT_ALG_HANDLE sha512 = nullptr;
    BCRYPT_ALG_HANDLE rc4 = nullptr;
    BCRYPT_ALG_HANDLE aesCbc = nullptr;
    BCRYPT_ALG_HANDLE aesEcb = nullptr;
};

Providers& providers()
{
    // A function-local static, so every caller shares one set of handles.
    static Providers opened;
    return opened;
}

bool ok(NTSTATUS status)
{
    // An NTSTATUS counts as success when it is not negative.
    return status >= 0;
}

bool openProvider(BCRYPT_ALG_HANDLE& handle, LPCWSTR algorithm)
{
    return ok(::BCryptOpenAlgorithmProvider(&handle, algorithm, nullptr, 0));
}

bool chaining(BCRYPT_ALG_HANDLE handle, const wchar_t* mode)
{
    // CNG takes the mode's name as a wide string, with its terminating NUL counted in the size.
    return ok(::BCryptSetProperty(handle, BCRYPT_CHAINING_MODE,
                                  reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(mode)),
                                  ULONG((std::wcslen(mode) + 1) * sizeof(wchar_t)), 0));
}

BCRYPT_ALG_HANDLE handleOf(Hash hash)
{
    switch (hash) {
    case Hash::Sha1:
        return providers().sha1;
    case Hash::Sha256:
        return providers().sha256;
    case Hash::Sha384:
        return providers().sha384;
    case Hash::Sha512:
        return providers().sha512;
    }
    return nullptr;
}

class CngDecipher : public Decipher {
public:
    explicit CngDecipher(BCRYPT_KEY_HANDLE key) : key_(key) {}
    ~CngDecipher() override { ::BCryptDestroyKey(key_); }

    bool decipher(std::span<unsigned char> data, std::span<const unsigned char> iv) override
    {
        // The copy leaves the caller's iv untouched, since CNG overwrites the buffer it is given.
        Bytes vector(iv.begin(), iv.end());  // CNG updates the vector it is given
        ULONG written = 0;
        return ok(::BCryptDecrypt(key_, data.data(), ULONG(data.size()), nullptr, vector.empty() ? nullptr : vector.data(),
                                  ULONG(vector.size()), data.data(), ULONG(data.size()), &written, 0))
               && written == data.size();
    }

private:
    BCRYPT_KEY_HANDLE key_;
};

// Keeps its own copy of the key for mdbi_rc4, which takes a non-const key, and wipes that copy on
// destruction.
class LibmdbRc4 : public Decipher {
public:
    explicit LibmdbRc4(std::span<const unsigned char> key) : key_(key.begin(), key.end()) {}
    ~LibmdbRc4() override { wipe(key_); }

    bool decipher(std::span<unsigned char> data, std::span<const unsigned char>) override
    {
        mdbi_rc4(key_.data(), std::uint32_t(key_.size()), data.data(), std::uint32_t(data.size()));
        return true;
    }

private:
    Bytes key_;
};

}  // namespace

bool initialize()
{
    Providers& p = providers();
    // A second call finds sha1 already open and does nothing.
    if (p.sha1)
        return true;
    // RC4 is optional: a CNG without it leaves the handle null, and Decipher::make then falls back
    // to libmdb's.
    if (!openProvider(p.rc4, BCRYPT_RC4_ALGORITHM))
        p.rc4 = nullptr;
    // All the other algorithms are required. The chain stops at the first failure, leaving later
    // handles null. AES is opened twice so that CBC and ECB each keep their own chaining mode.
    return openProvider(p.sha1, BCRYPT_SHA1_ALGORITHM) && openProvider(p.sha256, BCRYPT_SHA256_ALGORITHM)
           && openProvider(p.sha384, BCRYPT_SHA384_ALGORITHM) && openProvider(p.sha512, BCRYPT_SHA512_ALGORITHM)
           && openProvider(p.aesCbc, BCRYPT_AES_ALGORITHM)
           && chaining(p.aesCbc, BCRYPT_CHAIN_MODE_CBC) && openProvider(p.aesEcb, BCRYPT_AES_ALGORITHM)
           && chaining(p.aesEcb, BCRYPT_CHAIN_MODE_ECB);
}

std::size_t hashSize(Hash hash)
{
    switch (hash) {
    case Hash::Sha1:
        return 20;
    case Hash::Sha256:
        return 32;
    case Hash::Sha384:
        return 48;
    case Hash::Sha512:
        return 64;
    }
    return 0;
}

Bytes digest(Hash hash, std::span<const std::span<const unsigned char>> parts)
{
    BCRYPT_HASH_HANDLE handle = nullptr;
    // Before initialize() the handle is null and the result is empty.
    if (!handleOf(hash) || !ok(::BCryptCreateHash(handleOf(hash), &handle, nullptr, 0, nullptr, 0, 0)))
        return {};
    bool hashed = true;
    for (const std::span<const unsigned char> part : parts)
        hashed = hashed && ok(::BCryptHashData(handle, const_cast<PUCHAR>(part.data()), ULONG(part.size()), 0));
    Bytes out(hashSize(hash));
    hashed = hashed && ok(::BCryptFinishHash(handle, out.data(), ULONG(out.size()), 0));
    ::BCryptDestroyHash(handle);
    // Any failing step gives an empty result instead of a partial hash.
    return hashed ? out : Bytes();
}

std::unique_ptr<Decipher> Decipher::make(Kind kind, std::span<const unsigned char> key)
{
    const Providers& p = providers();
    if (kind == Kind::Rc4 && !p.rc4)
        return key.empty() ? nullptr : std::make_unique<LibmdbRc4>(key);
    BCRYPT_ALG_HANDLE algorithm = kind == Kind::Rc4 ? p.rc4 : kind == Kind::AesCbc ? p.aesCbc : p.aesEcb;
    BCRYPT_KEY_HANDLE handle = nullptr;
    // Null when the algorithm is not open or CNG refuses the key, for instance an AES key of a
    // size AES lacks.
    if (!algorithm
        || !ok(::BCryptGenerateSymmetricKey(algorithm, &handle, nullptr, 0, const_cast<PUCHAR>(key.data()), ULONG(key.size()), 0)))
        return nullptr;
    return std::make_unique<CngDecipher>(handle);
}

void wipe(void* data, std::size_t size)
{
    ::SecureZeroMemory(data, size);
}

}  // namespace jet::crypto
