/*
 * Parses a record source into a Statement: a bare table name, or a select statement read by a
 * recursive descent Parser over the tokens from tokenize. The Parser keeps one cursor into the
 * token list and descends from the statement to or-junctions, and-junctions, negations, predicates
 * and literals. The first failure is stored in error_ with its position and passed back up
 * unchanged. Only `not` and parentheses add nesting depth, and that depth is capped.
 */
#include "Statement.h"

#include "Lexer.h"

namespace jet {
namespace {

// Nested parentheses and `not`s beyond this are refused rather than risking the stack.
constexpr int kMaxNesting = 200;

// Words that cannot be a bare table or field name; in brackets any of them can.
const QStringView kReserved[] = {u"select", u"from", u"where", u"order", u"by",   u"asc",  u"desc",
                                 u"and",    u"or",   u"not",   u"like",  u"is",   u"null", u"true",
                                 u"false"};

bool isReserved(const Token& t)
{
    for (QStringView word : kReserved)
        if (t.isKeyword(word))
            return true;
    return false;
}

QString quoted(const QString& s)
{
    return QStringLiteral("«%1»").arg(s);
}

// Each rule returns false, or the Error itself, after fail or negation has stored the problem in
// error_.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    core::Result<Statement> statement()
    {
        Statement st;
        if (!expectKeyword(u"select"))
            return error_;
        // Only all fields are accepted: `*` or `T.*`, where T is not checked against the table
        // named after from.
        if (peek().isSymbol(u"*")) {
            next();
        } else if (isName(peek()) && peek(1).isSymbol(u".") && peek(2).isSymbol(u"*")) {
            next(), next(), next();  // T.*
        } else {
            return fail(QStringLiteral("«*»"));
        }
        if (!expectKeyword(u"from"))
            return error_;
        if (!isName(peek()))
            return fail(QStringLiteral("un nombre de tabla"));
        st.tablePosition = peek().position;
        st.table = next().text;
        if (peek().isKeyword(u"where")) {
            next();
            if (!condition(st.condition, 0))
                return error_;
            st.hasCondition = true;
        }
        if (peek().isKeyword(u"order")) {
            next();
            if (!expectKeyword(u"by"))
                return error_;
            // The comma expression in the loop test consumes each comma, so `order by A, B desc`
            // gives two keys.
            do {
                OrderKey key;
                if (!fieldName(key.field))
                    return error_;
                if (peek().isKeyword(u"asc")) {
                    next();
                } else if (peek().isKeyword(u"desc")) {
                    next();
                    key.descending = true;
                }
                st.orderBy.push_back(std::move(key));
            } while (peek().isSymbol(u",") && (next(), true));
        }
        if (peek().isSymbol(u";"))
            next();
        // A leftover token is an error that lists what could follow what was parsed; for example,
        // `select * from T x` expects where, order by or the end.
        if (peek().kind != Token::Kind::End) {
            if (st.orderBy.empty() && !st.hasCondition)
                return fail(QStringLiteral("«where», «order by» o el final de la instrucción"));
            if (st.orderBy.empty())
                return fail(QStringLiteral("«and», «or», «order by» o el final de la instrucción"));
            return fail(QStringLiteral("«,», «asc», «desc» o el final de la instrucción"));
        }
        return st;
    }

private:
    // Past the end, every peek sees the last token and next never moves beyond it, so lookahead of
    // one or two stays in range.
    const Token& peek(std::size_t ahead = 0) const
    {
        return tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
    }
    const Token& next()
    {
        const Token& t = peek();
        if (at_ + 1 < tokens_.size())
            ++at_;
        return t;
    }

    static bool isName(const Token& t)
    {
        return t.kind == Token::Kind::BracketedName || (t.kind == Token::Kind::Word && !isReserved(t));
    }

    static QString describe(const Token& t)
    {
        return t.kind == Token::Kind::End ? QStringLiteral("el final de la instrucción") : quoted(t.raw);
    }

    // An Invalid token carries the lexer's own message as its text, which is used in place of the
    // expected-versus-found message.
    core::Error fail(const QString& expected)
    {
        if (peek().kind == Token::Kind::Invalid) {
            error_ = core::Error{peek().text};
            return error_;
        }
        error_ = syntaxError(peek().position,
                             QStringLiteral("se esperaba %1 y se encontró %2.").arg(expected, describe(peek())));
        return error_;
    }

    bool expectKeyword(QStringView word)
    {
        if (peek().isKeyword(word)) {
            next();
            return true;
        }
        fail(quoted(word.toString()));
        return false;
    }

    bool expectSymbol(QStringView symbol)
    {
        if (peek().isSymbol(symbol)) {
            next();
            return true;
        }
        fail(quoted(symbol.toString()));
        return false;
    }

    // T.F, F, [T].[F f] ... A name after the dot may also be all digits.
    bool fieldName(FieldName& name)
    {
        if (!isName(peek())) {
            fail(QStringLiteral("un nombre de campo"));
            return false;
        }
        name.position = peek().position;
        name.field = next().text;
        // With a dot, the first name becomes the table and the second the field; a Number token is
        // also accepted after the dot.
        if (peek().isSymbol(u".")) {
            next();
            if (!isName(peek()) && peek().kind != Token::Kind::Number) {
                fail(QStringLiteral("un nombre de campo"));
                return false;
            }
            name.table = name.field;
            name.field = next().text;
        }
        return true;
    }

    bool condition(Condition& out, int depth) { return junction(out, depth, Condition::Kind::Or); }

    // Or-terms of and-terms, each kept as one node with all its operands, so long chains
    // build no deep trees.
    bool junction(Condition& out, int depth, Condition::Kind kind)
    {
        // Or is the lowest level and its operands are and-junctions of negations. So `A like 'x'
        // or B is null and not C = 1` gives or(A, and(B, not C)), and this two-level recursion
        // adds no depth.
        const QStringView word = kind == Condition::Kind::Or ? u"or" : u"and";
        Condition first;
        if (!(kind == Condition::Kind::Or ? junction(first, depth, Condition::Kind::And) : negation(first, depth)))
            return false;
        if (!peek().isKeyword(word)) {
            out = std::move(first);
            return true;
        }
        out = Condition{};
        out.kind = kind;
        out.children.push_back(std::move(first));
        while (peek().isKeyword(word)) {
            next();
            Condition more;
            if (!(kind == Condition::Kind::Or ? junction(more, depth, Condition::Kind::And) : negation(more, depth)))
                return false;
            out.children.push_back(std::move(more));
        }
        return true;
    }

    bool negation(Condition& out, int depth)
    {
        // Only not and parentheses raise depth: 200 nested `not`s parse, and the 201st fails here.
        if (depth > kMaxNesting) {
            error_ = syntaxError(peek().position, QStringLiteral("la condición anida demasiados paréntesis o «not»."));
            return false;
        }
        if (peek().isKeyword(u"not")) {
            next();
            out = Condition{};
            out.kind = Condition::Kind::Not;
            out.children.emplace_back();
            return negation(out.children.back(), depth + 1);
        }
        if (peek().isSymbol(u"(")) {
            next();
            // A parenthesised condition starts again at the or level, one deeper, and must close
            // with `)`.
            return condition(out, depth + 1) && expectSymbol(u")");
        }
        return predicate(out);
    }

    bool predicate(Condition& out)
    {
        out = Condition{};
        if (!fieldName(out.field))
            return false;
        if (peek().isKeyword(u"is")) {
            next();
            out.kind = Condition::Kind::IsNull;
            if (peek().isKeyword(u"not")) {
                next();
                out.negated = true;
            }
            return expectKeyword(u"null");
        }
        // `not` is taken here only when like follows; otherwise it stays unread and the operator
        // search below fails on it.
        if (peek().isKeyword(u"not") && peek(1).isKeyword(u"like")) {
            next();
            out.negated = true;
        }
        if (peek().isKeyword(u"like")) {
            next();
            out.kind = Condition::Kind::Like;
            if (peek().kind != Token::Kind::Text) {
                fail(QStringLiteral("un texto entre apóstrofos"));
                return false;
            }
            out.value.position = peek().position;
            out.value.text = next().text;
            return true;
        }
        static const std::pair<QStringView, CompareOp> ops[] = {
            {u"=", CompareOp::Equal},         {u"<>", CompareOp::NotEqual},    {u"<", CompareOp::Less},
            {u">", CompareOp::Greater},       {u"<=", CompareOp::LessEqual},   {u">=", CompareOp::GreaterEqual}};
        for (const auto& [symbol, op] : ops) {
            if (peek().isSymbol(symbol)) {
                next();
                out.kind = Condition::Kind::Compare;
                out.op = op;
                return literal(out.value);
            }
        }
        fail(QStringLiteral("«like», «is» o un operador de comparación"));
        return false;
    }

    bool literal(Literal& value)
    {
        value.position = peek().position;
        if (peek().kind == Token::Kind::Text) {
            value.text = next().text;
            return true;
        }
        if (peek().isKeyword(u"true") || peek().isKeyword(u"false")) {
            // The engine's yes is -1, its no 0.
            value.isNumber = true;
            value.number = peek().isKeyword(u"true") ? -1 : 0;
            // The text is set too, since a non-numeric comparison reads the literal's folded text.
            value.text = QString::number(value.number);
            next();
            return true;
        }
        // A sign is its own token: `-` is kept in the text and `+` is dropped. So `- 3.5` gives
        // '-3.5' and -3.5, and `+7` gives '7'.
        QString sign;
        if (peek().isSymbol(u"-") || peek().isSymbol(u"+"))
            sign = next().text;
        if (peek().kind != Token::Kind::Number) {
            fail(sign.isEmpty() ? QStringLiteral("un texto entre apóstrofos o un número") : QStringLiteral("un número"));
            return false;
        }
        value.isNumber = true;
        value.text = (sign == u"-" ? sign : QString()) + next().text;
        value.number = value.text.toDouble();
        return true;
    }

    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    // The last failure stored by fail or negation.
    core::Error error_;
};

// `select` counts only as a whole word: 'SELECT * from T' starts a statement, while 'selections'
// is a table name.
bool startsWithSelect(QStringView s)
{
    if (!s.startsWith(u"select", Qt::CaseInsensitive))
        return false;
    return s.size() == 6 || !(s[6].isLetterOrNumber() || s[6] == u'_');
}

}  // namespace

core::Result<Statement> Statement::parse(QStringView recordSource)
{
    // The checks use the trimmed text, but the parser tokenizes the text as given, so positions
    // count from its start.
    const QStringView source = recordSource.trimmed();
    if (source.isEmpty())
        return core::Error{QStringLiteral("El origen de registros está vacío: no nombra ninguna tabla ni instrucción.")};
    if (!startsWithSelect(source)) {
        Statement bare;
        bare.isBareTable = true;
        bare.tablePosition = 1;
        // A bare name loses one pair of surrounding brackets only when it both starts with [ and
        // ends with ]. For example '[Libros viejos]' gives 'Libros viejos'.
        bare.table = (source.startsWith(u'[') && source.endsWith(u']') ? source.sliced(1, source.size() - 2) : source)
                         .toString();
        return bare;
    }
    return Parser(tokenize(recordSource)).statement();
}

}  // namespace jet
