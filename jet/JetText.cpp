/*
 * Converts text as Access files store it into UTF-8. UTF-16LE is converted directly, and Jet 4
 * compressed text switches between one-byte and two-byte runs. Jet 3 single-byte code pages go
 * through a 256-entry table built once from the system converter: iconv, or the Windows code page
 * functions. Utf8Writer sizes the output in advance, writes through a raw pointer and trims the
 * string when it is destroyed. CodePage::load must run before append.
 */
#include "JetText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstring>
#include <optional>
#include <string>

namespace jet {

namespace {

// Encodes one code point as one to four UTF-8 bytes, growing the string; used while building the
// code page table.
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

// The same encoding, written through a raw pointer into room already set aside; returns the
// position after the last byte written.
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
        // Three bytes a unit covers the worst case. A lone unit gives at most three bytes, and a
        // surrogate pair gives four bytes from two units.
        out.resize(start_ + units * 3);
        p_ = out.data() + start_;
    }
    // Until the writer is destroyed, out holds reserved, partly unwritten bytes. The destructor
    // first emits a pending high surrogate as U+FFFD, then cuts out to what was written.
    ~Utf8Writer()
    {
        flush();
        out_.resize(std::size_t(p_ - out_.data()));
    }

    void put(char16_t unit)
    {
        // ASCII takes the fast path only when no high surrogate is waiting; a waiting one must
        // first become U+FFFD.
        if (unit < 0x80 && !high_) {
            *p_++ = char(unit);
            return;
        }
        // A high surrogate waits for its low partner; an earlier unpaired high surrogate is
        // flushed first as U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flush();
            high_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (high_) {
                // For example, D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
                p_ = putCodePoint(0x10000 + ((char32_t(high_) - 0xD800) << 10) + (unit - 0xDC00), p_);
                high_ = 0;
            } else {
                // A low surrogate with no high surrogate before it becomes U+FFFD.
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

bool isMultiByteCodePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950
        || codePage == 1361 || codePage == 65001;
}

// The UTF-8 of each byte of a single-byte code page, empty where the code page leaves a byte
// undefined; nothing when the system cannot convert from that code page. Through iconv where the
// C library has it, through the system's code page tables on Windows.
std::optional<std::array<std::string, 256>> codePageBytes(int codePage)
{
    std::array<std::string, 256> table;
#ifdef _WIN32
    if (!::IsValidCodePage(UINT(codePage)))
        return std::nullopt;
    for (int b = 0; b < 256; ++b) {
        const char in = char(b);
        wchar_t wide[2] = {};
        // MB_ERR_INVALID_CHARS makes a byte the code page leaves undefined fail with 0 units,
        // which leaves its entry empty.
        const int units = ::MultiByteToWideChar(UINT(codePage), MB_ERR_INVALID_CHARS, &in, 1, wide, 2);
        // Windows' tables give a byte a code page leaves undefined the C1 control of its value.
        if (units == 1 && b >= 0x80 && b < 0xA0 && wide[0] == wchar_t(b))
            continue;
        char out[4] = {};
        const int bytes = units > 0 ? ::WideCharToMultiByte(CP_UTF8, 0, wide, units, out, 4, nullptr, nullptr) : 0;
        table[b].assign(out, std::size_t(bytes > 0 ? bytes : 0));
    }
#else
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == iconv_t(-1))
        return std::nullopt;
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char out[4] = {};
        char* inPtr = &in;
        char* outPtr = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        // Resets the converter's shift state before each byte, so every byte converts on its own.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A byte that iconv rejects, or does not consume, keeps an empty entry.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && inLeft == 0)
            table[b].assign(out, sizeof out - outLeft);
    }
    iconv_close(cd);
#endif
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
    // Without the FF FE marker, the bytes are taken as plain UTF-16LE.
    if (bytes.size() < 2 || std::uint8_t(bytes[0]) != 0xFF || std::uint8_t(bytes[1]) != 0xFE) {
        appendUtf16le(bytes, out);
        return;
    }
    // One byte a character at most: no more characters than bytes.
    Utf8Writer writer(out, bytes.size());
    // Text after the marker starts compressed; each 00 byte flips the mode and is not output
    // itself.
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
    if (codePage > 0 && !isMultiByteCodePage(codePage))
        table = codePageBytes(codePage);
    // When no table can be built, the object is filled for 1252 instead. If 1252 fails too, it
    // does not call itself again. false is returned even when the fallback succeeds.
    if (!table) {
        if (codePage != 1252)
            load(1252);
        return false;
    }
    for (int b = 0; b < 256; ++b) {
        std::string utf8 = (*table)[b];
        // An empty entry becomes the byte itself below 0x80 and U+FFFD above, so every entry holds
        // one to four bytes.
        if (utf8.empty())
            appendCodePoint(b < 0x80 ? char32_t(b) : kReplacement, utf8);
        length_[b] = std::uint8_t(utf8.size());
        utf8.copy(utf8_[b].data(), utf8.size());
    }
    return true;
}

void CodePage::append(std::string_view bytes, std::string& out) const
{
    const std::size_t start = out.size();
    // The spare byte lets the last four-byte memcpy fit. For one input byte 0xE9, four bytes are
    // reserved and memcpy writes four. The string is then cut to the length actually written.
    out.resize(start + bytes.size() * 3 + 1);  // three bytes a character at most, and one to spare for the copy
    char* p = out.data() + start;
    for (char c : bytes) {
        const std::uint8_t b = std::uint8_t(c);
        if (b < 0x80) {
            *p++ = c;
        } else {
            // All four bytes of the slot are copied whatever the length; bytes past length_ are
            // overwritten by the next character or trimmed away.
            std::memcpy(p, utf8_[b].data(), 4);
            p += length_[b];
        }
    }
    out.resize(std::size_t(p - out.data()));
}

}  // namespace jet
