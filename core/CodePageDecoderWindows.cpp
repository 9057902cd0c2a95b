// Code pages through the system's own tables.
#include "CodePageDecoder.h"

#include <windows.h>

#include <string>

namespace core {

namespace {

std::string utf8(const wchar_t* text, int units)
{
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string out(std::size_t(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, units, out.data(), bytes, nullptr, nullptr);
    return out;
}

}  // namespace

struct CodePageDecoder::System {
    UINT codePage = 0;
    bool valid = false;
};

CodePageDecoder::CodePageDecoder(int codePage) : system_(std::make_unique<System>())
{
    system_->codePage = UINT(codePage);
    system_->valid = codePage > 0 && ::IsValidCodePage(UINT(codePage));
}

CodePageDecoder::~CodePageDecoder() = default;

bool CodePageDecoder::isValid() const
{
    return system_->valid;
}

std::optional<std::string> CodePageDecoder::toUtf8(std::string_view bytes)
{
    if (!isValid())
        return std::nullopt;
    if (bytes.empty())
        return std::string();
    const int units = ::MultiByteToWideChar(system_->codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    std::wstring wide(std::size_t(units), L'\0');
    ::MultiByteToWideChar(system_->codePage, 0, bytes.data(), int(bytes.size()), wide.data(), units);
    return utf8(wide.data(), units);
}

std::optional<std::string> CodePageDecoder::byteToUtf8(unsigned char byte)
{
    if (!isValid())
        return std::nullopt;
    const char in = char(byte);
    wchar_t wide[2] = {};
    const int units = ::MultiByteToWideChar(system_->codePage, MB_ERR_INVALID_CHARS, &in, 1, wide, 2);
    if (units <= 0)
        return std::nullopt;
    // The system's tables give a byte a code page leaves undefined the C1 control of its value.
    if (units == 1 && byte >= 0x80 && byte < 0xA0 && wide[0] == wchar_t(byte))
        return std::nullopt;
    return utf8(wide, units);
}

void CodePageDecoder::keepLoaded(std::span<const int> codePages)
{
    // Windows loads a code page's tables into the process at its first use and keeps them.
    for (const int codePage : codePages)
        CodePageDecoder(codePage).byteToUtf8(0x80);
}

}  // namespace core
