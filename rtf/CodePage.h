#pragma once
// Turns the bytes of \'hh escapes and 8-bit text into Unicode, in the Windows code page the
// document (\ansicpgN) or its current font (\fcharsetN, \cpgN) names. Windows-1252 is built in;
// other code pages go through the system's converters (core/CodePageDecoder.h) and fall back to
// Windows-1252 when there is none.
#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace core {
class CodePageDecoder;
}

namespace rtf {

class CodePage {
public:
    static constexpr int windows1252 = 1252;
    static constexpr int symbol = -2;  // fonts with \fcharset2 (Symbol, Wingdings)

    CodePage();
    ~CodePage();

    // The code page of a font character set (\fcharsetN), or 0 when it is the document's own.
    static int forCharset(int charset);

    QString decode(int codePage, QByteArrayView bytes);

private:
    // Nothing when no converter knows the code page.
    std::optional<QString> convert(int codePage, QByteArrayView bytes);
    core::CodePageDecoder& decoderFor(int codePage);
    std::map<int, std::unique_ptr<core::CodePageDecoder>> decoders_;
};

}  // namespace rtf
