/*
 * Parses a report's selection formula into terms joined by "and", where each term is one condition
 * or several joined by "or" inside parentheses. It writes such a formula back as text, and it also
 * parses sort fields of the form +{Tabla.Campo} or -{Tabla.Campo}. The parser walks the text once
 * with a single position. Each step moves past what it read or, on failure, stores a message with
 * a 1-based position in error_ and returns false, which parse turns into the error. A condition is
 * a field reference in braces followed by "=" and an integer, or by "like" and a quoted text.
 */
#include "SelectionFormula.h"

#include "Lexer.h"

namespace reports {
namespace {

class FormulaParser {
public:
    // Only a view is kept, so the text must outlive the parser; parseSelectionFormula uses it
    // within one call.
    explicit FormulaParser(QStringView text) : text_(text) {}

    core::Result<SelectionFormula> parse()
    {
        SelectionFormula formula;
        skipBlanks();
        // An empty or all-blank formula gives a formula with no terms.
        if (atEnd())
            return formula;
        for (;;) {
            // parseTerm has already filled error_ when it returns false.
            if (!parseTerm(formula))
                return core::Error{error_};
            skipBlanks();
            if (atEnd())
                return formula;
            // The start is kept so the message points at the word rather than past it.
            const qsizetype wordStart = pos_;
            const QString word = readWord();
            // readWord takes letters only, so "and{A.b}=1" needs no blank, and a non-letter gives
            // an empty word, which the message shows as an excerpt. The words "or" and "not" at
            // the top level get their own message.
            if (word.compare(u"and", Qt::CaseInsensitive) != 0) {
                if (word.compare(u"or", Qt::CaseInsensitive) == 0
                    || word.compare(u"not", Qt::CaseInsensitive) == 0)
                    return fail(wordStart, QStringLiteral("solo se admiten condiciones unidas por «and», o por «or» "
                                                          "entre paréntesis; «%1» no se admite aquí")
                                               .arg(word));
                return fail(wordStart, QStringLiteral("se esperaba «and» o el final de la fórmula y se encontró «%1»")
                                           .arg(excerptAt(wordStart)));
            }
            skipBlanks();
            // A trailing "and" with nothing after it is refused here, before parseTerm could index
            // past the end.
            if (atEnd())
                return fail(pos_, QStringLiteral("falta una condición después de «and»"));
        }
    }

private:
    // A condition, or conditions joined by `or` in parentheses.
    bool parseTerm(SelectionFormula& formula)
    {
        // The term is appended before it is parsed; on failure the whole formula is dropped
        // anyway. The callers make sure pos_ is not at the end, so text_[pos_] is valid.
        QList<FormulaCondition>& term = formula.terms.emplace_back();
        if (text_[pos_] != u'(')
            return parseCondition(term);
        // The opening parenthesis's place is kept for the message about a missing ")".
        const qsizetype open = pos_++;
        for (;;) {
            skipBlanks();
            if (atEnd()) {
                setError(open, QStringLiteral("falta el paréntesis «)» que cierre el «(»"));
                return false;
            }
            if (!parseCondition(term))
                return false;
            skipBlanks();
            if (!atEnd() && text_[pos_] == u')') {
                ++pos_;
                return true;
            }
            const qsizetype wordStart = pos_;
            // The end was already ruled out as ")", so reaching it means the parenthesis never
            // closed.
            if (atEnd(wordStart)) {
                setError(open, QStringLiteral("falta el paréntesis «)» que cierre el «(»"));
                return false;
            }
            // Inside parentheses only "or" may join: "({A.b}=1 and {A.c}=2)" is refused here at
            // "and".
            if (readWord().compare(u"or", Qt::CaseInsensitive) != 0) {
                setError(wordStart, QStringLiteral("se esperaba «or» o «)» y se encontró «%1»").arg(excerptAt(wordStart)));
                return false;
            }
        }
    }

    bool parseCondition(QList<FormulaCondition>& term)
    {
        FormulaCondition condition;
        if (!parseFieldReference(condition.field))
            return false;
        skipBlanks();
        // This is the 1-based place of the operator, after the blanks.
        condition.position = int(pos_) + 1;
        // "=" takes an integer; no blank is needed on either side.
        if (!atEnd() && text_[pos_] == u'=') {
            ++pos_;
            condition.kind = FormulaCondition::Kind::EqualsNumber;
            if (!parseNumber(condition.number))
                return false;
        } else {
            const qsizetype wordStart = pos_;
            const QString word = readWord();
            // "like" is matched in any case; an empty word means the next character is not a
            // letter, or the text ended.
            if (word.compare(u"like", Qt::CaseInsensitive) != 0) {
                setError(wordStart, atEnd(wordStart)
                             ? QStringLiteral("falta «like» o «=» después de la referencia al campo")
                             : QStringLiteral("se esperaba «like» o «=» después de la referencia al campo y se encontró «%1»")
                                   .arg(excerptAt(wordStart)));
                return false;
            }
            condition.kind = FormulaCondition::Kind::Like;
            if (!parseQuotedText(condition.pattern))
                return false;
        }
        term.append(condition);
        return true;
    }

    bool parseFieldReference(FieldReference& field)
    {
        if (text_[pos_] != u'{') {
            setError(pos_, QStringLiteral("se esperaba una referencia a un campo entre llaves, como {Libros.Título}, y se encontró «%1»")
                               .arg(excerptAt(pos_)));
            return false;
        }
        const qsizetype open = pos_;
        // A "{" before the first "}" counts as a missing close: "{A.b{C.d}" is refused at its
        // first brace.
        const qsizetype close = text_.indexOf(u'}', open + 1);
        const qsizetype nestedOpen = text_.indexOf(u'{', open + 1);
        if (close < 0 || (nestedOpen >= 0 && nestedOpen < close)) {
            setError(open, QStringLiteral("falta la llave de cierre «}» de la referencia al campo"));
            return false;
        }
        // The table is what comes before the first dot, the field is everything after it, and both
        // are trimmed: "{ Libros . Título }" gives Libros and Título. Without a dot both stay
        // empty and the reference is refused.
        const QStringView inside = text_.sliced(open + 1, close - open - 1);
        const qsizetype dot = inside.indexOf(u'.');
        // This is the 1-based place of the opening brace.
        field.position = int(open) + 1;
        if (dot >= 0) {
            field.table = inside.first(dot).trimmed().toString();
            field.field = inside.sliced(dot + 1).trimmed().toString();
        }
        if (field.table.isEmpty() || field.field.isEmpty()) {
            setError(open, QStringLiteral("la referencia «{%1}» debe nombrar la tabla y el campo, como {Libros.Título}")
                               .arg(inside.toString()));
            return false;
        }
        pos_ = close + 1;
        return true;
    }

    bool parseQuotedText(QString& out)
    {
        skipBlanks();
        if (atEnd() || text_[pos_] != u'\'') {
            setError(pos_, atEnd() ? QStringLiteral("falta el texto entre apóstrofos después de «like»")
                                   : QStringLiteral("se esperaba un texto entre apóstrofos después de «like» y se encontró «%1»")
                                         .arg(excerptAt(pos_)));
            return false;
        }
        std::optional<jet::QuotedText> quoted = jet::scanQuotedText(text_, pos_);
        if (!quoted) {
            setError(pos_, QStringLiteral("falta el apóstrofo que cierra el texto"));
            return false;
        }
        out = std::move(quoted->text);
        // Parsing goes on where the quoted text ended.
        pos_ = quoted->end;
        return true;
    }

    bool parseNumber(qint64& out)
    {
        skipBlanks();
        // A minus may follow blanks, but the digits must follow it directly: "- 5" and "+5" are
        // refused.
        const qsizetype start = pos_;
        bool negative = false;
        if (!atEnd() && text_[pos_] == u'-') {
            negative = true;
            ++pos_;
        }
        const qsizetype digitsStart = pos_;
        while (!atEnd() && text_[pos_] >= u'0' && text_[pos_] <= u'9')
            ++pos_;
        if (pos_ == digitsStart) {
            setError(start, atEnd(start) ? QStringLiteral("falta el número entero después de «=»")
                                         : QStringLiteral("se esperaba un número entero después de «=» y se encontró «%1»")
                                               .arg(excerptAt(start)));
            return false;
        }
        bool ok = false;
        // The magnitude alone must fit in qint64, so the accepted range is ±9223372036854775807.
        const qint64 magnitude = text_.sliced(digitsStart, pos_ - digitsStart).toLongLong(&ok);
        if (!ok) {
            setError(start, QStringLiteral("el número «%1» es demasiado grande")
                                .arg(text_.sliced(start, pos_ - start).toString()));
            return false;
        }
        out = negative ? -magnitude : magnitude;
        return true;
    }

    QString readWord()
    {
        const qsizetype start = pos_;
        // isLetter also takes accented letters; the word is empty when the first character is not
        // a letter.
        while (!atEnd() && text_[pos_].isLetter())
            ++pos_;
        return text_.sliced(start, pos_ - start).toString();
    }

    void skipBlanks()
    {
        // isSpace also takes line ends, so a formula may span several lines.
        while (!atEnd() && text_[pos_].isSpace())
            ++pos_;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    bool atEnd(qsizetype at) const { return at >= text_.size(); }

    // A few characters from a place, for messages.
    QString excerptAt(qsizetype at) const
    {
        constexpr qsizetype excerptLength = 12;
        // At most 12 characters, with "…" when more follow: 20 left gives 12 and the ellipsis. At
        // the end the excerpt is empty.
        QString excerpt = text_.sliced(at).left(excerptLength).toString();
        if (text_.size() - at > excerptLength)
            excerpt += QStringLiteral("…");
        return excerpt;
    }

    void setError(qsizetype at, const QString& problem)
    {
        // The stored position is 1-based.
        error_ = QStringLiteral("La fórmula de selección no es válida: %1 (posición %2).").arg(problem).arg(at + 1);
    }

    core::Result<SelectionFormula> fail(qsizetype at, const QString& problem)
    {
        setError(at, problem);
        return core::Error{error_};
    }

    QStringView text_;
    qsizetype pos_ = 0;
    QString error_;
};

}  // namespace

core::Result<SelectionFormula> parseSelectionFormula(QStringView text)
{
    return FormulaParser(text).parse();
}

core::Result<QList<SortField>> parseSortFields(const QStringList& fields)
{
    QList<SortField> sort;
    for (const QString& text : fields) {
        const QString field = text.trimmed();
        const qsizetype dot = field.indexOf(u'.');
        const bool hasSign = field.startsWith(u'+') || field.startsWith(u'-');
        // The checks require a sign, "{" second, "}" last, and at least one character on each side
        // of the first dot. "+{A.b}" has size 6 and its dot at 3, which passes; "+{A.}" has its
        // dot past size-3 and is refused. Unlike the formula, nothing inside the braces is
        // trimmed.
        if (!hasSign || field.size() < 5 || field[1] != u'{' || !field.endsWith(u'}') || dot < 3 || dot > field.size() - 3)
            return core::Error{QStringLiteral("El orden pedido al informe no es válido: «%1» no tiene la forma "
                                              "+{Tabla.Campo} o -{Tabla.Campo}.")
                                   .arg(text)};
        // For "+{A.b}", the table is sliced(2, 1) = "A" and the field is sliced(4, 1) = "b"; the
        // flag is true only for "-".
        sort.append({{field.sliced(2, dot - 2), field.sliced(dot + 1, field.size() - dot - 2), 0}, field[0] == u'-'});
    }
    return sort;
}

namespace {

QString conditionText(const FormulaCondition& c)
{
    const QString field = QStringLiteral("{%1.%2}").arg(c.field.table, c.field.field);
    if (c.kind == FormulaCondition::Kind::EqualsNumber)
        return field + u'=' + QString::number(c.number);
    QString quoted = c.pattern;
    // Apostrophes are doubled so the pattern can sit between apostrophes.
    quoted.replace(u'\'', QStringLiteral("''"));
    return field + QStringLiteral(" like '") + quoted + u'\'';
}

}  // namespace

QString formulaText(const SelectionFormula& formula)
{
    QStringList terms;
    for (const QList<FormulaCondition>& term : formula.terms) {
        QStringList conditions;
        for (const FormulaCondition& c : term)
            conditions << conditionText(c);
        // A one-condition term is written without parentheses, even if it was read inside them;
        // several are joined by "or" in parentheses: {A.b}=1 and ({A.c} like 'x' or {A.d}=2).
        terms << (term.size() == 1 ? conditions.first() : u'(' + conditions.join(QStringLiteral(" or ")) + u')');
    }
    // A formula with no terms gives an empty text.
    return terms.join(QStringLiteral(" and "));
}

}  // namespace reports
