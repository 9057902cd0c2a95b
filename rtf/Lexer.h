#pragma once
// Splits RTF bytes into tokens: braces, control words with their parameter, control symbols,
// \'hh bytes, runs of plain text and \bin data. Parameters are clamped and names cut short, so
// no input can make a token larger or a number wider than the reader handles.
#include <QByteArrayView>

namespace rtf {

// The value of one hexadecimal digit, or -1 for any other character.
int hexValue(char c);

struct Token {
    enum Kind { End, GroupOpen, GroupClose, Word, Symbol, HexByte, Text, Binary };
    Kind kind = End;
    QByteArrayView data{};  // the word's name, the text run or the binary data
    bool hasParam = false;
    int param = 0;
    char symbol = 0;     // Symbol: the character after the backslash
    unsigned char byte = 0;  // HexByte
};

class Lexer {
public:
    static constexpr int maxParam = 1'000'000'000;
    static constexpr int maxNameLength = 32;

    explicit Lexer(QByteArrayView input) : in_(input) {}
    Token next();
    bool atEnd() const { return pos_ >= in_.size(); }

private:
    Token controlWord();
    Token controlSymbol();
    Token text();

    QByteArrayView in_;
    qsizetype pos_ = 0;
};

}  // namespace rtf
