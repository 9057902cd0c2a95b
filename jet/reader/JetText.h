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
    // Builds the table for a Windows code page of one byte a character (874, 1250–1258). Returns
    // false, and falls back to Windows-1252, for any other code page or one the system cannot
    // convert.
    bool load(int codePage);
    void append(std::string_view bytes, std::string& out) const;

    // Loads, for the life of the process, the converters libmdb opens for a file of that Jet
    // version and, for Jet 3, those of the code pages above, so that load() and libmdb then take
    // nothing more from the system (the reader does this before it is confined).
    static void keepConvertersLoaded(bool jet3);

private:
    std::array<std::array<char, 4>, 256> utf8_{};
    std::array<std::uint8_t, 256> length_{};
};

}  // namespace jet
