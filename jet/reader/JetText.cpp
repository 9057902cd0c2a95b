#include "JetText.h"

#include "CodePageDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace jet {

namespace {

void appendCodePoint(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

char* putCodePoint(char32_t c, char* p)
{
    if (c < 0x80) {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xC0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        *p++ = char(0xF0 | (c >> 18));
        *p++ = char(0x80 | ((c >> 12) & 0x3F));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

// Writes UTF-16 code units as UTF-8 into room set aside beforehand (three bytes a unit at
// most), pairing surrogates.
class Utf8Writer {
public:
    // Sets aside room for units code units at the end of out.
    Utf8Writer(std::string& out, std::size_t units) : out_(out), start_(out.size())
    {
        out.resize(start_ + units * 3);
        p_ = out.data() + start_;
    }
    ~Utf8Writer()
    {
        flush();
        out_.resize(std::size_t(p_ - out_.data()));
    }

    void put(char16_t unit)
    {
        if (unit < 0x80 && !high_) {
            *p_++ = char(unit);
            return;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flush();
            high_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (high_) {
                p_ = putCodePoint(0x10000 + ((char32_t(high_) - 0xD800) << 10) + (unit - 0xDC00), p_);
                high_ = 0;
            } else {
                p_ = putCodePoint(kReplacement, p_);
            }
            return;
        }
        flush();
        p_ = putCodePoint(unit, p_);
    }

private:
    void flush()
    {
        if (high_) {
            p_ = putCodePoint(kReplacement, p_);
            high_ = 0;
        }
    }

    std::string& out_;
    std::size_t start_;
    char* p_;
    char16_t high_ = 0;
};

// The code pages of one byte a character that Access writes in Jet 3 files.
constexpr std::array<int, 10> kCodePages = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

bool isKnownCodePage(int codePage)
{
    return std::find(kCodePages.begin(), kCodePages.end(), codePage) != kCodePages.end();
}

// The UTF-8 of each byte of a single-byte code page, empty where the code page leaves a byte
// undefined; nothing when the system cannot convert from that code page.
std::optional<std::array<std::string, 256>> codePageBytes(int codePage)
{
    core::CodePageDecoder decoder(codePage);
    if (!decoder.isValid())
        return std::nullopt;
    std::array<std::string, 256> table;
    for (int b = 0; b < 256; ++b)
        table[b] = decoder.byteToUtf8(static_cast<unsigned char>(b)).value_or(std::string());
    return table;
}

}  // namespace

void appendUtf16le(std::string_view bytes, std::string& out)
{
    Utf8Writer writer(out, bytes.size() / 2);
    const char* p = bytes.data();
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        writer.put(char16_t(std::uint8_t(p[i]) | (std::uint8_t(p[i + 1]) << 8)));
}

void appendJet4Text(std::string_view bytes, std::string& out)
{
    if (bytes.size() < 2 || std::uint8_t(bytes[0]) != 0xFF || std::uint8_t(bytes[1]) != 0xFE) {
        appendUtf16le(bytes, out);
        return;
    }
    // One byte a character at most: no more characters than bytes.
    Utf8Writer writer(out, bytes.size());
    bool compressed = true;
    std::size_t i = 2;
    while (i < bytes.size()) {
        const std::uint8_t b = std::uint8_t(bytes[i]);
        if (b == 0) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            writer.put(char16_t(b));
            ++i;
        } else if (i + 1 < bytes.size()) {
            writer.put(char16_t(b | (std::uint8_t(bytes[i + 1]) << 8)));
            i += 2;
        } else {
            break;
        }
    }
}

bool CodePage::load(int codePage)
{
    std::optional<std::array<std::string, 256>> table;
    if (isKnownCodePage(codePage))
        table = codePageBytes(codePage);
    if (!table) {
        if (codePage != 1252)
            load(1252);
        return false;
    }
    for (int b = 0; b < 256; ++b) {
        std::string utf8 = (*table)[b];
        if (utf8.empty())
            appendCodePoint(b < 0x80 ? char32_t(b) : kReplacement, utf8);
        length_[b] = std::uint8_t(utf8.size());
        utf8.copy(utf8_[b].data(), utf8.size());
    }
    return true;
}

void CodePage::keepConvertersLoaded(bool jet3)
{
    // libmdb converts Jet 4 text from UTF-16 itself, and Jet 3 text in Windows-1252.
    core::CodePageDecoder::keepLoaded(jet3 ? std::span<const int>(kCodePages) : std::span<const int>());
}

void CodePage::append(std::string_view bytes, std::string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + bytes.size() * 3 + 1);  // three bytes a character at most, and one to spare for the copy
    char* p = out.data() + start;
    for (char c : bytes) {
        const std::uint8_t b = std::uint8_t(c);
        if (b < 0x80) {
            *p++ = c;
        } else {
            std::memcpy(p, utf8_[b].data(), 4);
            p += length_[b];
        }
    }
    out.resize(std::size_t(p - out.data()));
}

}  // namespace jet
