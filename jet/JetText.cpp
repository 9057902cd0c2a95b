#include "JetText.h"

#include <iconv.h>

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

// Decodes UTF-16 code units one at a time, pairing surrogates.
class Utf16Sink {
public:
    explicit Utf16Sink(std::string& out) : out_(out) {}
    ~Utf16Sink() { flush(); }

    void put(char16_t unit)
    {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flush();
            high_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (high_) {
                appendCodePoint(0x10000 + ((char32_t(high_) - 0xD800) << 10) + (unit - 0xDC00), out_);
                high_ = 0;
            } else {
                appendCodePoint(kReplacement, out_);
            }
            return;
        }
        flush();
        if (unit < 0x80)
            out_.push_back(char(unit));
        else
            appendCodePoint(unit, out_);
    }

private:
    void flush()
    {
        if (high_) {
            appendCodePoint(kReplacement, out_);
            high_ = 0;
        }
    }

    std::string& out_;
    char16_t high_ = 0;
};

bool isMultiByteCodePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950
        || codePage == 1361 || codePage == 65001;
}

}  // namespace

void appendUtf16le(std::string_view bytes, std::string& out)
{
    out.reserve(out.size() + bytes.size() / 2);
    Utf16Sink sink(out);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        sink.put(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
}

void appendJet4Text(std::string_view bytes, std::string& out)
{
    if (bytes.size() < 2 || std::uint8_t(bytes[0]) != 0xFF || std::uint8_t(bytes[1]) != 0xFE) {
        appendUtf16le(bytes, out);
        return;
    }
    out.reserve(out.size() + bytes.size());
    Utf16Sink sink(out);
    bool compressed = true;
    std::size_t i = 2;
    while (i < bytes.size()) {
        const std::uint8_t b = std::uint8_t(bytes[i]);
        if (b == 0) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            sink.put(char16_t(b));
            ++i;
        } else if (i + 1 < bytes.size()) {
            sink.put(char16_t(b | (std::uint8_t(bytes[i + 1]) << 8)));
            i += 2;
        } else {
            break;
        }
    }
}

bool CodePage::load(int codePage)
{
    bool loaded = false;
    if (codePage > 0 && !isMultiByteCodePage(codePage)) {
        const std::string name = "CP" + std::to_string(codePage);
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        if (cd != iconv_t(-1)) {
            loaded = true;
            for (int b = 0; b < 256; ++b) {
                char in = char(b);
                char outBuf[4] = {};
                char* inPtr = &in;
                char* outPtr = outBuf;
                std::size_t inLeft = 1, outLeft = sizeof outBuf;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || inLeft != 0) {
                    std::string replacement;
                    appendCodePoint(b < 0x80 ? char32_t(b) : kReplacement, replacement);
                    length_[b] = std::uint8_t(replacement.size());
                    replacement.copy(utf8_[b].data(), replacement.size());
                } else {
                    length_[b] = std::uint8_t(sizeof outBuf - outLeft);
                    std::copy(outBuf, outBuf + length_[b], utf8_[b].begin());
                }
            }
            iconv_close(cd);
        }
    }
    if (!loaded && codePage != 1252)
        load(1252);
    return loaded;
}

void CodePage::append(std::string_view bytes, std::string& out) const
{
    out.reserve(out.size() + bytes.size());
    for (char c : bytes) {
        const std::uint8_t b = std::uint8_t(c);
        if (b < 0x80)
            out.push_back(c);
        else
            out.append(utf8_[b].data(), length_[b]);
    }
}

}  // namespace jet
