/*
 * Turns a byte view into tokens one call at a time. next() skips line ends and NULs between tokens
 * and returns braces itself. A backslash goes to controlWord() if a letter follows and to
 * controlSymbol() otherwise, and any other byte starts a text run. The only state is the view and
 * the read position pos_, which every path moves past what it used, so repeated calls read the
 * input once and then keep returning End.
 */
#include "Lexer.h"

#include <algorithm>

namespace rtf {

namespace {

// ASCII only: a byte of 0x80 or above is neither a letter nor a digit, so it ends a control word
// and its parameter.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Used for the two digits of \'hh, for example 'e' gives 14 and 'F' gives 15.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Line ends and NULs outside a control word are not text and are dropped here. A backslash at the
// very end of the input gives End rather than a symbol.
Token Lexer::next()
{
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        if (c == '{') {
            ++pos_;
            return {Token::GroupOpen};
        }
        if (c == '}') {
            ++pos_;
            return {Token::GroupClose};
        }
        if (c == '\\') {
            ++pos_;
            if (pos_ >= in_.size())
                return {Token::End};
            return isLetter(in_[pos_]) ? controlWord() : controlSymbol();
        }
        // Text runs stop at these same bytes, so a run never holds a line end.
        if (c == '\r' || c == '\n' || c == '\0') {
            ++pos_;
            continue;
        }
        return text();
    }
    return {Token::End};
}

// Reads a name of letters, an optional signed parameter and one optional space that ends the word.
Token Lexer::controlWord()
{
    const qsizetype start = pos_;
    while (pos_ < in_.size() && isLetter(in_[pos_]))
        ++pos_;
    Token token{Token::Word};
    // The name is cut to maxNameLength bytes, but pos_ has already passed every letter, so a long
    // name is still used up whole.
    token.data = in_.sliced(start, std::min<qsizetype>(pos_ - start, maxNameLength));

    bool negative = false;
    // A '-' counts as a sign only when a digit follows it. In "\li-x" the '-' is left in place and
    // is read later as text.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < in_.size() && isDigit(in_[pos_])) {
        long long value = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            // The value is clamped at every digit, so it cannot overflow. "\fs99999999999" gives
            // 1'000'000'000 however many digits follow.
            value = std::min<long long>(value * 10 + (in_[pos_] - '0'), maxParam);
            ++pos_;
        }
        token.hasParam = true;
        // The clamp keeps -maxParam..maxParam inside int.
        token.param = int(negative ? -value : value);
    }
    if (pos_ < in_.size() && in_[pos_] == ' ')
        ++pos_;

    // "\bin5" with only 3 bytes left takes those 3. A missing or negative count takes none, and
    // the following bytes are then read as ordinary tokens.
    if (token.data == "bin") {
        // \binN: N raw bytes follow, which may hold braces and backslashes.
        const qsizetype length = std::clamp<qsizetype>(token.hasParam ? token.param : 0, 0,
                                                      in_.size() - pos_);
        token.kind = Token::Binary;
        token.data = in_.sliced(pos_, length);
        pos_ += length;
    }
    return token;
}

// Reads the character after the backslash. pos_ already points at it when this is called.
Token Lexer::controlSymbol()
{
    const char c = in_[pos_++];
    if (c == '\'') {
        const int high = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
        const int low = pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
        // Only the quote is used up here, so the bytes that followed it are read next as plain
        // text.
        if (high < 0 || low < 0)
            return {Token::Text};  // a broken \'hh stands for nothing
        pos_ += 2;
        Token token{Token::HexByte};
        // "\'e9" gives 14*16+9 = 233.
        token.byte = static_cast<unsigned char>(high * 16 + low);
        return token;
    }
    if (c == '\r' || c == '\n') {
        Token token{Token::Word};  // a backslash before a line end is a paragraph mark
        token.data = "par";
        return token;
    }
    Token token{Token::Symbol};
    token.symbol = c;
    return token;
}

// Only called on a byte that is not special, so the run is never empty. Spaces and bytes of 0x80
// and above stay in it.
Token Lexer::text()
{
    const qsizetype start = pos_;
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n' || c == '\0')
            break;
        ++pos_;
    }
    Token token{Token::Text};
    token.data = in_.sliced(start, pos_ - start);
    return token;
}

}  // namespace rtf
