#pragma once
// Text in a Windows code page (1252, 1251, 932…) turned into UTF-8 by the system's own
// converters: iconv where the C library has it (CodePageDecoderPosix.cpp), the system's code page
// tables on Windows (CodePageDecoderWindows.cpp). Without Qt, so that the reader process links it
// as the RTF reader does.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

class CodePageDecoder {
public:
    // A decoder of a Windows code page by its number; not valid when the system cannot convert it.
    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    bool isValid() const;

    // A whole text, each call on its own. A byte the code page leaves undefined becomes the C1
    // control of its value among 80–9F, as Windows' tables have it, and U+FFFD elsewhere (the
    // system's own choice on Windows). Nothing when the decoder is not valid or the system
    // refused the text.
    std::optional<std::string> toUtf8(std::string_view bytes);

    // One byte on its own: nothing where the code page leaves it undefined, or where it only
    // begins a character of several bytes.
    std::optional<std::string> byteToUtf8(unsigned char byte);

    // Loads, for the life of the process, what the system needs to convert these code pages to
    // and from UTF-8, and UTF-8 to and from UTF-16, so that decoders made later (and other users
    // of the system's converters in the process) take nothing more from the system: a process
    // about to be confined loads them first.
    static void keepLoaded(std::span<const int> codePages);

private:
    struct System;
    std::unique_ptr<System> system_;
};

}  // namespace core
