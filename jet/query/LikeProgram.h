#pragma once
// The compiled form of a `like` pattern, for the engine's own use (the evaluator scans whole
// columns with it). Everything here works on text folded by foldForMatch.
#include "Like.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jet {

struct CharSet {
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // folded code points, inclusive
    bool contains(char32_t c) const;
};

struct LikeToken {
    enum Kind : std::uint8_t { Literal, AnyChar, Digit, Set, Star };
    Kind kind = Literal;
    std::string literal;  // folded bytes of a Literal
    int set = -1;         // index into sets of a Set
};

struct LikePattern::Program {
    // What the pattern amounts to, for the fast paths: `*` (any text at all), `text`, `text*`,
    // `*text`, `*text*`, or anything else.
    enum class Shape { AnyText, Exact, Prefix, Suffix, Contains, General };

    Shape shape = Shape::General;
    std::string literal;  // the folded text of Exact, Prefix, Suffix and Contains
    std::vector<LikeToken> tokens;
    std::vector<CharSet> sets;

    bool matches(std::string_view folded) const;

private:
    bool matchesGeneral(std::string_view folded) const;
    // Bytes of text at `at` matched by the single-position token, or 0 when it does not match.
    std::size_t matchOne(const LikeToken& token, std::string_view text, std::size_t at) const;
};

// One code point of UTF-8 text at `at`: its value and byte length (a byte that is not UTF-8 counts
// as one code point of its own value).
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at);

}  // namespace jet
