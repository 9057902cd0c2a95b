/*
 * Turns a statement into a vector of tokens by walking it once from left to right. Spaces are
 * skipped, then the first character decides the kind of token, and quoted texts go through
 * scanQuotedText. A place that fits no kind ends the vector with an Invalid token whose text comes
 * from syntaxError. A scan that succeeds ends with an End token placed one past the last
 * character. Token::isKeyword lets the parser test words without regard to case.
 */
#include "Lexer.h"

namespace jet {

bool Token::isKeyword(QStringView word) const
{
    // Only Word tokens can be keywords, so a bracketed [Select] or a quoted 'select' is never
    // taken for one.
    return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
}

std::optional<QuotedText> scanQuotedText(QStringView source, qsizetype open)
{
    const QChar quote = source[open];
    QuotedText quoted;
    qsizetype i = open + 1;
    while (i < source.size()) {
        if (source[i] != quote) {
            quoted.text.append(source[i++]);
        } else if (i + 1 < source.size() && source[i + 1] == quote) {
            // Two quotes in a row stand for one: 'it''s' gives it's, and scanning resumes after
            // the pair.
            quoted.text.append(quote);
            i += 2;
        } else {
            // A lone quote of the opening kind closes the text; end points past it, so the caller
            // resumes right after it.
            quoted.end = i + 1;
            return quoted;
        }
    }
    // The source ran out before any closing quote.
    return std::nullopt;
}

core::Error syntaxError(int position, const QString& what)
{
    return core::Error{QStringLiteral("Error de sintaxis en la instrucción, posición %1: %2").arg(position).arg(what)};
}

namespace {

bool isWordChar(QChar c)
{
    // Surrogates and non-spacing marks count as word characters, so letters outside the basic
    // plane and decomposed accents stay inside one name.
    return c.isLetterOrNumber() || c == u'_' || c.isSurrogate() || c.category() == QChar::Mark_NonSpacing;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

std::vector<Token> tokenize(QStringView s)
{
    std::vector<Token> tokens;
    // Pushes an Invalid token carrying the message and returns the whole vector, which then ends
    // there without an End token.
    const auto invalid = [&](const core::Error& e) {
        Token t;
        t.kind = Token::Kind::Invalid;
        t.text = e.message;
        tokens.push_back(std::move(t));
        return tokens;
    };
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (true) {
        while (i < n && s[i].isSpace())
            ++i;
        Token token;
        // Positions are 1-based, so the first character is 1; at the end this is one past the last
        // character.
        token.position = int(i + 1);
        if (i >= n) {
            tokens.push_back(token);
            return tokens;
        }
        const qsizetype start = i;
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            std::optional<QuotedText> quoted = scanQuotedText(s, i);
            // An unclosed text is reported at the end of the statement, and the message names the
            // place where it opened.
            if (!quoted)
                return invalid(syntaxError(int(n + 1), QStringLiteral("se esperaba «%1» que cierre el texto "
                                                              "abierto en la posición %2.")
                                                   .arg(c)
                                                   .arg(start + 1)));
            token.kind = Token::Kind::Text;
            token.text = std::move(quoted->text);
            i = quoted->end;
        } else if (c == u'[') {
            // Bracketed names have no escape: the first ] closes the name, so a name cannot hold
            // one.
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0)
                return invalid(syntaxError(int(n + 1), QStringLiteral("se esperaba «]» que cierre el nombre abierto en "
                                                              "la posición %1.")
                                                   .arg(start + 1)));
            token.kind = Token::Kind::BracketedName;
            token.text = s.sliced(i + 1, close - i - 1).toString();
            i = close + 1;
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            bool digitsOnly = true;
            for (qsizetype k = start; k < i; ++k)
                digitsOnly = digitsOnly && isDigit(s[k]);
            // Digits right after a dot make a Word, so in t.2 the 2 reads as a name, not a number.
            const bool afterDot = !tokens.empty() && tokens.back().isSymbol(u".");
            if (digitsOnly && !afterDot) {
                // A fraction is taken only when a digit follows the dot: 3.14 is one Number, while
                // in 3. the dot is left for a Symbol.
                if (i + 1 < n && s[i] == u'.' && isDigit(s[i + 1])) {
                    i += 1;
                    while (i < n && isDigit(s[i]))
                        ++i;
                }
                token.kind = Token::Kind::Number;
            } else {
                token.kind = Token::Kind::Word;
            }
            token.text = s.sliced(start, i - start).toString();
        } else {
            static const QStringView twoChar[] = {u"<>", u"<=", u">="};
            token.kind = Token::Kind::Symbol;
            // At most one two-character operator can match, because they differ in their second
            // character; if none does, the single-character list below decides.
            for (QStringView op : twoChar)
                if (s.sliced(i).startsWith(op))
                    token.text = op.toString();
            if (token.text.isEmpty()) {
                if (!QStringView(u"()*,.;=<>-+").contains(c))
                    return invalid(syntaxError(int(i + 1), QStringLiteral("el carácter «%1» no es válido aquí.").arg(c)));
                token.text = c;
            }
            i += token.text.size();
        }
        token.raw = s.sliced(start, i - start).toString();
        tokens.push_back(std::move(token));
    }
}

}  // namespace jet
