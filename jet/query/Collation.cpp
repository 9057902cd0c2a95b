#include "Collation.h"

#include <algorithm>
#include <cstring>

namespace jet {
namespace {

constexpr unsigned char kLeadOfEnye = 0xC3;  // ñ in UTF-8: C3 B1
constexpr unsigned char kTrailOfEnye = 0xB1;
// Above every byte: ñ weighs as n followed by this, so it follows every n-word and precedes o.
constexpr int kAfterEveryByte = 0x100;

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Walks a folded text as sort units: one byte each, but ñ as the two units n, kAfterEveryByte.
class Units {
public:
    explicit Units(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size() && !pendingEnye_; }
    bool atDigit() const { return !pendingEnye_ && pos_ < text_.size() && isDigit(byte(pos_)); }

    int next()
    {
        if (pendingEnye_) {
            pendingEnye_ = false;
            return kAfterEveryByte;
        }
        if (byte(pos_) == kLeadOfEnye && pos_ + 1 < text_.size() && byte(pos_ + 1) == kTrailOfEnye) {
            pos_ += 2;
            pendingEnye_ = true;
            return 'n';
        }
        return byte(pos_++);
    }

    // The digits of the run that starts here, leading zeros left out; the run is consumed.
    std::string_view takeNumber()
    {
        while (pos_ + 1 < text_.size() && byte(pos_) == '0' && isDigit(byte(pos_ + 1)))
            ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isDigit(byte(pos_)))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    unsigned char byte(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool pendingEnye_ = false;
};

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int compareNumbers(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sign(std::memcmp(a.data(), b.data(), a.size()));
}

// The texts compared unit by unit from a place where both are at the start of a character and
// outside a run of digits.
int compareFrom(std::string_view a, std::string_view b)
{
    Units x(a), y(b);
    while (!x.atEnd() && !y.atEnd()) {
        if (x.atDigit() && y.atDigit()) {
            if (const int c = compareNumbers(x.takeNumber(), y.takeNumber()))
                return c;
            continue;
        }
        const int ux = x.next(), uy = y.next();
        if (ux != uy)
            return ux < uy ? -1 : 1;
    }
    if (x.atEnd() != y.atEnd())
        return x.atEnd() ? -1 : 1;
    return 0;
}

}  // namespace

int compareFolded(std::string_view a, std::string_view b)
{
    // Most texts differ early in plain letters: skip the bytes they share, back to where a
    // character and a run of digits begin, and compare unit by unit only from there.
    const std::size_t shared = std::size_t(std::mismatch(a.begin(), a.begin() + std::ptrdiff_t(std::min(a.size(), b.size())), b.begin()).first - a.begin());
    std::size_t from = shared;
    while (from > 0 && (isDigit(static_cast<unsigned char>(a[from - 1])) || static_cast<unsigned char>(a[from - 1]) >= 0x80))
        --from;
    if (const int c = compareFrom(a.substr(from), b.substr(from)))
        return c;
    return sign(a.compare(b));
}

}  // namespace jet
