#include "ReportText.h"

#include <array>

namespace reports {
namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where the code page has no character. Elsewhere it is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The length of the well-formed UTF-8 sequence at p, 0 when there is none.
int utf8Sequence(const unsigned char* p, qsizetype left)
{
    const unsigned lead = p[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    char32_t code = lead & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[k] & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// A byte a text in the Western code page may hold: tabs and line ends among the controls, and no
// byte the code page leaves without a character.
bool fitsWindows1252(unsigned char byte)
{
    if (byte < 0x20)
        return byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
    if (byte >= 0x80 && byte <= 0x9F)
        return kWindows1252High[byte - 0x80] != 0;
    return byte != 0x7F;
}

int lineAt(const QByteArray& bytes, qsizetype position)
{
    return int(QByteArrayView(bytes).first(position).count('\n')) + 1;
}

QString hexByte(unsigned char byte)
{
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

ReportText refused(int line, QString problem)
{
    return {QString(), true, line, std::move(problem)};
}

// UTF-16 after its byte-order mark: an unpaired half of a character, or a byte left over, refuses it.
ReportText fromUtf16(const QByteArray& bytes, bool littleEndian)
{
    QString text;
    text.reserve((bytes.size() - 2) / 2);
    int line = 1;
    for (qsizetype i = 2; i < bytes.size(); i += 2) {
        if (i + 1 >= bytes.size())
            return refused(line, QStringLiteral("el texto UTF-16 acaba en medio de un carácter"));
        const auto lo = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
        const QChar c(char16_t(hi << 8 | lo));
        // The second half of a character comes right after its first half, and only there.
        const bool afterFirstHalf = !text.isEmpty() && text.back().isHighSurrogate();
        if (c.isLowSurrogate() != afterFirstHalf)
            return refused(line, QStringLiteral("el texto UTF-16 tiene medio carácter suelto"));
        text.append(c);
        if (c == u'\n')
            ++line;
    }
    if (!text.isEmpty() && text.back().isHighSurrogate())
        return refused(line, QStringLiteral("el texto UTF-16 tiene medio carácter suelto"));
    return {text, false, 0, {}};
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte >= 0x80 && byte <= 0x9F ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

}  // namespace

ReportText decodeReportText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16(bytes, true);
    if (bytes.startsWith("\xFE\xFF"))
        return fromUtf16(bytes, false);
    if (bytes.contains('\0'))
        return refused(0, QStringLiteral("es un archivo binario, no un informe de texto de VELK"));
    const bool markedUtf8 = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = markedUtf8 ? bytes.sliced(3) : bytes;

    // The first byte that is not UTF-8, and whether any character before or after it is.
    qsizetype bad = -1;
    bool sawUtf8Character = false;
    const auto* data = reinterpret_cast<const unsigned char*>(body.constData());
    for (qsizetype i = 0; i < body.size();) {
        const int length = utf8Sequence(data + i, body.size() - i);
        if (length == 0) {
            if (bad < 0)
                bad = i;
            ++i;
            continue;
        }
        sawUtf8Character = sawUtf8Character || length > 1;
        i += length;
    }
    if (bad < 0)
        return {QString::fromUtf8(body), false, 0, {}};
    if (markedUtf8 || sawUtf8Character)
        return refused(lineAt(body, bad),
                       QStringLiteral("el archivo está en UTF-8, pero esta línea tiene un byte (%1) que no forma ningún "
                                      "carácter; guárdelo de nuevo como UTF-8")
                           .arg(hexByte(data[bad])));
    for (qsizetype i = 0; i < body.size(); ++i)
        if (!fitsWindows1252(data[i]))
            return refused(lineAt(body, i), QStringLiteral("el texto no está en UTF-8, UTF-16 ni Windows-1252: el byte %1 no "
                                                           "es ningún carácter")
                                                .arg(hexByte(data[i])));
    return {fromWindows1252(body), false, 0, {}};
}

}  // namespace reports
