#pragma once
// Text as an Access file stores it, turned into UTF-8.
//
// Jet 4 keeps text as UTF-16LE, optionally "compressed": a leading FF FE marker, then runs of
// one byte per character (U+0000–U+00FF) and runs of plain UTF-16LE, each 00 byte switching
// between the two. Jet 3 keeps text in the file's single code page (Windows-1252 in western
// files). Invalid sequences become U+FFFD; the conversion never reads past the given bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace jet {

// Appends UTF-16LE bytes (an odd last byte is dropped) to out as UTF-8.
void appendUtf16le(std::string_view bytes, std::string& out);

// Appends Jet 4 text, compressed or not, to out as UTF-8.
void appendJet4Text(std::string_view bytes, std::string& out);

// Single-byte code page (Jet 3) to UTF-8, built once per file.
class CodePage {
public:
    // Builds the table for a Windows code page number (1250–1258, 874, 437, 850...). Returns
    // false, and falls back to Windows-1252, for a code page the system cannot convert or one
    // with multi-byte characters.
    bool load(int codePage);
    void append(std::string_view bytes, std::string& out) const;

private:
    std::array<std::array<char, 4>, 256> utf8_{};
    std::array<std::uint8_t, 256> length_{};
};

}  // namespace jet
