#pragma once
// Splits a statement of the engine's dialect into tokens: words (names and keywords), bracketed
// names, texts in apostrophes (or double quotes), numbers and symbols. Positions are 1-based
// character places in the statement, as error messages give them.
#include "Result.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace jet {

struct Token {
    enum class Kind { Word, BracketedName, Text, Number, Symbol, End, Invalid };
    Kind kind = Kind::End;
    QString text;    // the name, the text without its quotes, the number or the symbol as written
    QString raw;     // the token as it stands in the statement
    int position = 0;

    bool isSymbol(QStringView s) const { return kind == Kind::Symbol && text == s; }
    bool isKeyword(QStringView word) const;
};

// A text in quotes, as statements and report formulas write it: it opens with the quote character
// at `open` and ends at the next one that is not doubled; two quotes in a row inside stand for one.
struct QuotedText {
    QString text;    // the characters inside, doubled quotes made single
    qsizetype end = 0;  // the place just after the closing quote
};
// None when the text is never closed.
std::optional<QuotedText> scanQuotedText(QStringView source, qsizetype open);

// A syntax error at a place in the statement, in the engine's words.
core::Error syntaxError(int position, const QString& what);

// The tokens up to the end, or up to the first place that is no token at all, given as an
// Invalid token whose text is the error's message (so that the parser, which may find a fault
// earlier in the statement, reports the first one).
std::vector<Token> tokenize(QStringView statement);

}  // namespace jet
