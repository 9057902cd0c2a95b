/*
 * Decodes byte runs into QString by code page. The symbol code page goes byte by byte through a
 * short bullet map that falls back to Windows-1252, and Windows-1252 uses the built-in table. Any
 * other code page goes through a core::CodePageDecoder, kept per code page in decoders_, and falls
 * back to Windows-1252 when that decoder gives nothing. Decoders are made on first use and kept,
 * so later calls with the same code page reuse one.
 */
#include "CodePage.h"

#include "CodePageDecoder.h"

namespace rtf {

namespace {

// 0x80..0x9F of Windows-1252; the five holes keep the C1 control code of the same value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar fromWindows1252(unsigned char byte)
{
    // Bytes 0x80..0x9F index the table from zero (0x80 gives entry 0, 0x9F entry 31); every other
    // byte becomes the code point of the same value.
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kWindows1252High[byte - 0x80]);
    return QChar(byte);
}

// The few symbol-font characters that documents use for list bullets.
QChar symbolFont(unsigned char byte)
{
    switch (byte) {
    case 0xB7: return QChar(0x2022);  // Symbol bullet
    case 0xA7: return QChar(0x25AA);  // Wingdings small square
    case 0xD8: return QChar(0x27A2);  // Wingdings arrowhead
    case 0xFC: return QChar(0x2713);  // Wingdings check mark
    default: return fromWindows1252(byte);
    }
}

}  // namespace

CodePage::CodePage() = default;
CodePage::~CodePage() = default;

int CodePage::forCharset(int charset)
{
    switch (charset) {
    // The symbol marker is no real code page, so decode takes its own byte-by-byte path for it.
    case 2: return symbol;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

QString CodePage::decode(int codePage, QByteArrayView bytes)
{
    QString text;
    if (codePage == symbol) {
        text.reserve(bytes.size());
        for (char byte : bytes)
            text += symbolFont(static_cast<unsigned char>(byte));
        return text;
    }
    // Windows-1252 skips the converter, and a failed conversion drops to the same built-in loop
    // below, so decode always returns text.
    if (codePage != windows1252) {
        if (std::optional<QString> converted = convert(codePage, bytes))
            return *converted;
    }
    text.reserve(bytes.size());
    for (char byte : bytes)
        text += fromWindows1252(static_cast<unsigned char>(byte));
    return text;
}

std::optional<QString> CodePage::convert(int codePage, QByteArrayView bytes)
{
    const std::optional<std::string> utf8 = decoderFor(codePage).toUtf8({bytes.data(), std::size_t(bytes.size())});
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
}

core::CodePageDecoder& CodePage::decoderFor(int codePage)
{
    // operator[] inserts an empty pointer for an unseen code page, so each decoder is built once
    // and later calls get the same one.
    std::unique_ptr<core::CodePageDecoder>& decoder = decoders_[codePage];
    if (!decoder)
        decoder = std::make_unique<core::CodePageDecoder>(codePage);
    return *decoder;
}

}  // namespace rtf
