#include "CodePage.h"

#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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

#ifndef Q_OS_WIN
QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 20866: return "KOI8-R";
    case 28591: return "ISO-8859-1";
    case 65001: return "UTF-8";
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        return "cp" + QByteArray::number(codePage);
    }
}
#endif

}  // namespace

CodePage::CodePage() = default;
CodePage::~CodePage() = default;

int CodePage::forCharset(int charset)
{
    switch (charset) {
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
    if (codePage != windows1252) {
        if (std::optional<QString> converted = convert(codePage, bytes))
            return *converted;
    }
    text.reserve(bytes.size());
    for (char byte : bytes)
        text += fromWindows1252(static_cast<unsigned char>(byte));
    return text;
}

#ifdef Q_OS_WIN
// Qt for Windows is built without ICU, whose converters Qt would use: the system's own code page
// tables do that work here.
std::optional<QString> CodePage::convert(int codePage, QByteArrayView bytes)
{
    if (!::IsValidCodePage(UINT(codePage)))
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    const int units = ::MultiByteToWideChar(UINT(codePage), 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    QString text(units, Qt::Uninitialized);
    ::MultiByteToWideChar(UINT(codePage), 0, bytes.data(), int(bytes.size()), reinterpret_cast<wchar_t*>(text.data()),
                          units);
    return text;
}
#else
std::optional<QString> CodePage::convert(int codePage, QByteArrayView bytes)
{
    if (QStringDecoder* decoder = decoderFor(codePage))
        return decoder->decode(bytes);
    return std::nullopt;
}

QStringDecoder* CodePage::decoderFor(int codePage)
{
    auto found = decoders_.find(codePage);
    if (found == decoders_.end()) {
        auto decoder = std::make_unique<QStringDecoder>(converterName(codePage).constData(),
                                                        QStringDecoder::Flag::Stateless);
        if (!decoder->isValid())
            decoder.reset();
        found = decoders_.emplace(codePage, std::move(decoder)).first;
    }
    return found->second.get();
}
#endif

}  // namespace rtf
