#include "Fold.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>
#include <cstdint>
#include <cstring>

namespace jet {
namespace {

// The folded form of one code point, as UTF-8 (at most "oe"-like pairs or one 4-byte character).
struct Folded {
    std::uint8_t length = 0;
    char bytes[7] = {};
};

void appendUtf8(char32_t c, Folded& f)
{
    char* p = f.bytes + f.length;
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
    f.length = std::uint8_t(p - f.bytes);
}

// Marks that only add an accent to the letter before them; they are dropped when folding.
bool isAccentMark(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
        || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

constexpr char32_t kSmallEnye = 0x00F1;
constexpr char32_t kCombiningTilde = 0x0303;

// Letters without a decomposition that readers still take for a plain letter (or two).
const char* plainLetters(char32_t folded)
{
    switch (folded) {
    case 0x00E6: return "ae";  // æ
    case 0x0153: return "oe";  // œ
    case 0x00DF: return "ss";  // ß (ẞ folds to it)
    case 0x00F8: return "o";   // ø
    case 0x0142: return "l";   // ł
    case 0x0111: return "d";   // đ
    case 0x0127: return "h";   // ħ
    case 0x0167: return "t";   // ŧ
    case 0x0131: return "i";   // dotless ı
    case 0x0133: return "ij";  // ĳ
    default: return nullptr;
    }
}

// Case fold, then strip accents by following canonical decompositions of the form
// letter + accent marks; ñ is kept whole.
Folded foldCodePoint(char32_t c)
{
    Folded f;
    c = QChar::toCaseFolded(c);
    for (int depth = 0; depth < 4 && c != kSmallEnye; ++depth) {
        if (QChar::decompositionTag(c) != QChar::Canonical)
            break;
        const QString d = QChar::decomposition(c);
        const QList<uint> parts = d.toUcs4();
        if (parts.isEmpty())
            break;
        bool restAreAccents = true;
        for (qsizetype i = 1; i < parts.size(); ++i)
            restAreAccents = restAreAccents && isAccentMark(parts[i]);
        if (!restAreAccents)
            break;
        c = QChar::toCaseFolded(char32_t(parts[0]));
    }
    if (isAccentMark(c))
        return f;  // a lone accent adds nothing to the letter before it
    if (const char* plain = plainLetters(c)) {
        f.length = std::uint8_t(std::strlen(plain));
        std::memcpy(f.bytes, plain, f.length);
        return f;
    }
    appendUtf8(c, f);
    return f;
}

// Precomputed for the alphabets a catalogue mostly holds (Latin, Greek, Cyrillic, and the
// extended Latin and Greek blocks); other code points are folded on the fly.
constexpr char32_t kTableSize = 0x3000;

const std::array<Folded, kTableSize>& foldTable()
{
    static const auto table = [] {
        auto t = std::make_unique<std::array<Folded, kTableSize>>();
        for (char32_t c = 0; c < kTableSize; ++c)
            (*t)[c] = foldCodePoint(c);
        return t;
    }();
    return *table;
}

const std::array<char, 128> kAsciiLower = [] {
    std::array<char, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[c] = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
}();

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// Eight ASCII bytes with A-Z turned to a-z: a byte's high bit is borrowed to flag "at least A"
// and "above Z", and 0x20 is added where the first holds and the second does not.
inline std::uint64_t lowerAscii8(std::uint64_t w)
{
    const std::uint64_t atLeastA = w + kOnes * (0x80 - 'A');
    const std::uint64_t aboveZ = w + kOnes * (0x7F - 'Z');
    const std::uint64_t upper = atLeastA & ~aboveZ & kHighBits;
    return w | (upper >> 2);
}

// Decodes one well-formed UTF-8 sequence at p (p < end, *p >= 0x80). Returns its length, or 0
// when the bytes are not well-formed UTF-8.
int decodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& c)
{
    const unsigned char b0 = p[0];
    const auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (!cont(1))
            return 0;
        c = char32_t(b0 & 0x1F) << 6 | (p[1] & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        if ((b0 == 0xE0 && p[1] < 0xA0) || (b0 == 0xED && p[1] > 0x9F))
            return 0;  // overlong, or a surrogate
        c = char32_t(b0 & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if ((b0 == 0xF0 && p[1] < 0x90) || (b0 == 0xF4 && p[1] > 0x8F))
            return 0;
        c = char32_t(b0 & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
          | (p[3] & 0x3F);
        return 4;
    }
    return 0;
}

}  // namespace

void foldForMatch(std::string_view utf8, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    const auto& table = foldTable();

    std::size_t at = out.size();
    out.resize(at + utf8.size() + 8);
    const auto room = [&](std::size_t need) {
        if (at + need > out.size())
            out.resize(std::max(out.size() * 2, at + need + 64));
    };

    while (p < end) {
        // The common case: ASCII, one byte in, one byte out, eight at a time while it lasts.
        room(std::size_t(end - p));
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & kHighBits)
                break;
            const std::uint64_t word8 = lowerAscii8(word);
            std::memcpy(out.data() + at, &word8, 8);
            p += 8;
            at += 8;
        }
        if (p == end)
            break;
        const auto* run = p;
        while (run < end && *run < 0x80)
            ++run;
        if (run != p) {
            room(std::size_t(run - p));
            char* o = out.data() + at;
            for (; p < run; ++p)
                *o++ = kAsciiLower[*p];
            at = std::size_t(o - out.data());
            continue;
        }
        char32_t c = 0;
        const int length = decodeUtf8(p, end, c);
        if (length == 0) {
            room(1);
            out[at++] = char(*p++);  // not UTF-8: kept as it is
            continue;
        }
        // A decomposed ñ (n followed by a combining tilde) is the letter ñ, not an accented n.
        if (c == kCombiningTilde && at > 0 && out[at - 1] == 'n' && p > reinterpret_cast<const unsigned char*>(utf8.data())
            && (p[-1] == 'n' || p[-1] == 'N')) {
            room(1);
            out[at - 1] = char(0xC3);
            out[at++] = char(0xB1);
            p += length;
            continue;
        }
        const Folded f = c < kTableSize ? table[c] : foldCodePoint(c);
        room(f.length);
        std::memcpy(out.data() + at, f.bytes, f.length);
        at += f.length;
        p += length;
    }
    out.resize(at);
}

std::string foldForMatch(std::string_view utf8)
{
    std::string out;
    foldForMatch(utf8, out);
    return out;
}

}  // namespace jet
