#pragma once
// Copies of the test files with a header changed as Access would write it: a database password
// put in (Jet 3 and Jet 4 keep it in the masked part of the first page, Jet 4 masked further with
// the file's creation date), or the version of a newer Access. For the tests of what the reader
// makes of such files; no file with a database password is kept among the fixtures.
#include "Crypto.h"
#include "FileHeader.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace protectedcopies {

// The masked part of the header, unmasked or masked again (the mask is a stream cipher).
inline bool toggleMask(QByteArray& bytes, bool jet3)
{
    static constexpr unsigned char key[] = {0xC7, 0xDA, 0x39, 0x6B, 0xC7, 0xDA, 0x39, 0x6B};
    const auto mask = jet::crypto::Decipher::make(jet::crypto::Decipher::Kind::Rc4, key);
    return mask && mask->decipher({reinterpret_cast<unsigned char*>(bytes.data()) + jet::kHeaderMaskStart, jet3 ? 126u : 128u});
}

// The file with the database password (Latin-1 text for Jet 3, any for Jet 4).
inline QByteArray withDatabasePassword(QByteArray bytes, const QString& password)
{
    const bool jet3 = bytes.at(0x14) == 0;
    if (!jet::crypto::initialize() || !toggleMask(bytes, jet3))
        return {};
    QByteArray stored = jet3 ? password.toLatin1() : QByteArray(reinterpret_cast<const char*>(password.utf16()),
                                                                password.size() * 2);
    stored.resize(jet3 ? 20 : 40, '\0');
    if (!jet3) {
        double created = 0;
        std::memcpy(&created, bytes.constData() + 0x72, sizeof created);
        const auto days = std::int32_t(created);
        for (qsizetype i = 0; i < stored.size(); ++i)
            stored[i] = char(stored[i] ^ reinterpret_cast<const char*>(&days)[i % 4]);
    }
    bytes.replace(0x42, stored.size(), stored);
    return toggleMask(bytes, jet3) ? bytes : QByteArray();
}

// The file as a version of Access after the last the reader knows would mark it.
inline QByteArray ofNewerVersion(QByteArray bytes)
{
    bytes[0x14] = 7;
    return bytes;
}

}  // namespace protectedcopies
