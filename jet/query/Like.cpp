/*
 * Compiles a like pattern into a Program and runs it on folded UTF-8 text. compileInto walks the
 * pattern's code points and gathers runs of plain characters into folded Literal tokens. It reads
 * bracketed lists through parseSet and ends with classify, which picks a Shape so that simple
 * patterns become a single string comparison. Program::matches dispatches on that shape and
 * otherwise falls back to matchesGeneral, which steps through the tokens with matchOne and
 * codePointAt. The pattern is folded here; LikePattern::matches folds the text, while
 * matchesFolded expects it already folded.
 */
#include "Like.h"

#include "Fold.h"
#include "LikeProgram.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace jet {

bool CharSet::contains(char32_t c) const
{
    // c is inside when any range holds it; a negated set flips that answer, so a negated set with
    // no ranges takes every character.
    bool inside = false;
    for (const auto& [low, high] : ranges)
        inside = inside || (c >= low && c <= high);
    return inside != negated;
}

std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    // cont checks each continuation byte against left, so no byte past the end of text is read.
    const std::size_t left = text.size() - at;
    const unsigned char b0 = p[0];
    const auto cont = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
    if (b0 < 0x80)
        return {b0, 1};
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1))
        return {char32_t(b0 & 0x1F) << 6 | (p[1] & 0x3F), 2};
    if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2))
        return {char32_t(b0 & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F), 3};
    if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3))
        return {char32_t(b0 & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
                    | (p[3] & 0x3F),
                4};
    // A byte that starts no complete sequence comes back as a code point of its own value and one
    // byte long, so invalid text still advances.
    return {b0, 1};
}

std::size_t LikePattern::Program::matchOne(const LikeToken& token, std::string_view text,
                                           std::size_t at) const
{
    // Literals are never empty and every other token needs one code point, so no token matches at
    // the end of the text.
    if (at >= text.size())
        return 0;
    if (token.kind == LikeToken::Literal) {
        const std::string& lit = token.literal;
        // Literals compare byte for byte, so a match relies on both sides having been folded by
        // the same rule.
        return text.compare(at, lit.size(), lit) == 0 ? lit.size() : 0;
    }
    const auto [c, length] = codePointAt(text, at);
    switch (token.kind) {
    case LikeToken::AnyChar: return length;
    case LikeToken::Digit: return c >= '0' && c <= '9' ? length : 0;
    case LikeToken::Set: return sets[std::size_t(token.set)].contains(c) ? length : 0;
    default: return 0;
    }
}

// Wildcard matching with one backtrack point: after each `*`, the tokens up to the next `*` are
// tried at the leftmost place where they fit, moving one code point right on a mismatch. Since
// every token but `*` spans a fixed number of code points, the leftmost fit is always right, so
// the cost is at most text length × pattern length, never exponential.
bool LikePattern::Program::matchesGeneral(std::string_view text) const
{
    std::size_t p = 0, t = 0;
    std::size_t resumeToken = std::string::npos, resumeText = 0;
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == LikeToken::Star) {
            // Remember the token after the star and the text place it was reached at. This is the
            // only backtrack point, and a later star replaces it.
            resumeToken = ++p;
            resumeText = t;
            continue;
        }
        if (p < tokens.size()) {
            if (const std::size_t used = matchOne(tokens[p], text, t)) {
                ++p;
                t += used;
                continue;
            }
        }
        if (resumeToken == std::string::npos)
            return false;
        // On a mismatch the star takes one more code point and the tokens after it are retried
        // from there. For example, a*b against axb fails b at x, then resumes at b and succeeds.
        resumeText += codePointAt(text, resumeText).second;
        p = resumeToken;
        t = resumeText;
    }
    // The text is used up, so the pattern matches only if nothing but stars is left: ab* matches
    // ab, but abc does not.
    while (p < tokens.size() && tokens[p].kind == LikeToken::Star)
        ++p;
    return p == tokens.size();
}

bool LikePattern::Program::matches(std::string_view text) const
{
    switch (shape) {
    case Shape::AnyText: return true;
    // An Exact shape with an empty literal comes from an empty pattern and matches only empty
    // text.
    case Shape::Exact: return text == literal;
    case Shape::Prefix: return text.starts_with(literal);
    case Shape::Suffix: return text.ends_with(literal);
    case Shape::Contains: return text.find(literal) != std::string_view::npos;
    case Shape::General: break;
    }
    return matchesGeneral(text);
}

namespace {

char32_t foldOne(char32_t c)
{
    // Folds one code point by the full rule. When the result has several code points only the
    // first is kept, and a character that folds away entirely, such as a lone combining accent,
    // stays as it was.
    const std::string folded = foldForMatch(QString::fromUcs4(&c, 1).toStdString());
    if (folded.empty())
        return c;
    return codePointAt(folded, 0).first;
}

// Reads a bracketed list starting after its `[`; returns the index just past the `]`, or -1 with
// the fault.
qsizetype parseSet(const QList<uint>& cps, qsizetype i, CharSet& set, PatternFault& fault, qsizetype open)
{
    if (i < cps.size() && cps[i] == '!') {
        set.negated = true;
        ++i;
    }
    while (i < cps.size() && cps[i] != ']') {
        const char32_t low = cps[i];
        // A - right before ] is a plain character, so [a-] holds a and -.
        if (i + 2 < cps.size() && cps[i + 1] == '-' && cps[i + 2] != ']') {
            const char32_t high = cps[i + 2];
            // Reversal is judged on the characters as written, before any folding.
            if (high < low) {
                fault = {PatternFault::Kind::ReversedRange, int(i),
                         QString::fromUcs4(&low, 1) + u'-' + QString::fromUcs4(&high, 1)};
                return -1;
            }
            char32_t a = foldOne(low), b = foldOne(high);
            // Folding can reverse a valid range: Z-a folds to z and a, so the ends are swapped
            // into a..z.
            if (b < a)
                std::swap(a, b);
            set.ranges.emplace_back(a, b);
            // A range of plain letters also takes their accented forms, which fold into it.
            i += 3;
            continue;
        }
        const char32_t c = foldOne(low);
        set.ranges.emplace_back(c, c);
        ++i;
    }
    // The list ran to the end of the pattern without a ], and the fault points at the [ that
    // opened it.
    if (i >= cps.size()) {
        fault = {PatternFault::Kind::UnclosedList, int(open), {}};
        return -1;
    }
    return i + 1;
}

void classify(LikePattern::Program& program)
{
    using Shape = LikePattern::Program::Shape;
    auto& tokens = program.tokens;
    // Runs of stars mean one star.
    tokens.erase(std::unique(tokens.begin(), tokens.end(),
                             [](const LikeToken& a, const LikeToken& b) {
                                 // Adjacent stars collapse into one, which is what lets **a** be
                                 // recognised as Contains.
                                 return a.kind == LikeToken::Star && b.kind == LikeToken::Star;
                             }),
                 tokens.end());
    const auto isStar = [&](std::size_t i) { return tokens[i].kind == LikeToken::Star; };
    const auto isLiteral = [&](std::size_t i) { return tokens[i].kind == LikeToken::Literal; };
    // A pattern that fits none of the cases below keeps the default General shape.
    const std::size_t n = tokens.size();
    // An empty pattern, or one made only of [] lists, matches only empty text.
    if (n == 0) {
        program.shape = Shape::Exact;
    } else if (n == 1 && isStar(0)) {
        program.shape = Shape::AnyText;
    } else if (n == 1 && isLiteral(0)) {
        program.shape = Shape::Exact;
        program.literal = tokens[0].literal;
    } else if (n == 2 && isLiteral(0) && isStar(1)) {
        program.shape = Shape::Prefix;
        program.literal = tokens[0].literal;
    } else if (n == 2 && isStar(0) && isLiteral(1)) {
        program.shape = Shape::Suffix;
        program.literal = tokens[1].literal;
    } else if (n == 3 && isStar(0) && isLiteral(1) && isStar(2)) {
        program.shape = Shape::Contains;
        program.literal = tokens[1].literal;
    }
}

}  // namespace

namespace {

std::optional<PatternFault> compileInto(QStringView pattern, LikePattern::Program& program)
{
    // Works on code points, so a character outside the basic plane is one pattern character and
    // fault positions count characters.
    const QList<uint> cps = pattern.toUcs4();
    QString run;  // literal characters not yet folded
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        LikeToken token;
        token.literal = foldForMatch(run.toStdString());
        run.clear();
        // A run that folds to nothing, such as lone combining accents, adds no token.
        if (!token.literal.empty())
            program.tokens.push_back(std::move(token));
    };
    for (qsizetype i = 0; i < cps.size();) {
        const char32_t c = cps[i];
        if (c != '*' && c != '?' && c != '#' && c != '[') {
            run.append(QString::fromUcs4(&c, 1));
            ++i;
            continue;
        }
        // The pending literal is folded before the wildcard is added, so the tokens stay in
        // pattern order.
        flush();
        LikeToken token;
        if (c == '[') {
            CharSet set;
            PatternFault fault;
            const qsizetype next = parseSet(cps, i + 1, set, fault, i);
            if (next < 0)
                return fault;
            i = next;
            if (set.ranges.empty() && !set.negated)
                continue;  // `[]` stands for no character at all
            token.kind = LikeToken::Set;
            token.set = int(program.sets.size());
            program.sets.push_back(std::move(set));
        } else {
            // # becomes Digit, which matches only ASCII 0 to 9.
            token.kind = c == '*' ? LikeToken::Star : c == '?' ? LikeToken::AnyChar : LikeToken::Digit;
            ++i;
        }
        program.tokens.push_back(std::move(token));
    }
    flush();
    classify(program);
    return std::nullopt;
}

}  // namespace

std::optional<PatternFault> findPatternFault(QStringView pattern)
{
    // Compiles into a throwaway program only to learn whether the pattern fails, and where.
    LikePattern::Program program;
    return compileInto(pattern, program);
}

QString describePatternFault(QStringView pattern, const PatternFault& fault)
{
    const QString why = fault.kind == PatternFault::Kind::UnclosedList
        ? QStringLiteral("falta «]» que cierre el «[» de la posición %1.").arg(fault.position + 1)
        : QStringLiteral("el intervalo «%1» de la posición %2 va de mayor a menor.").arg(fault.range).arg(fault.position + 1);
    return QStringLiteral("Patrón no válido «%1»: %2").arg(pattern.toString(), why);
}

core::Result<LikePattern> LikePattern::compile(QStringView pattern)
{
    // The program is held by a shared_ptr, so copies of a LikePattern share one compiled form.
    auto program = std::make_shared<Program>();
    if (const std::optional<PatternFault> fault = compileInto(pattern, *program))
        return core::Error{describePatternFault(pattern, *fault)};
    LikePattern compiled;
    compiled.program_ = std::move(program);
    return compiled;
}

bool LikePattern::matchesFolded(std::string_view foldedUtf8) const
{
    // A default-constructed pattern has no program and matches nothing.
    return program_ && program_->matches(foldedUtf8);
}

bool LikePattern::matches(QStringView text) const
{
    // Folds the text again on every call, unlike matchesFolded.
    return matchesFolded(foldForMatch(text.toString().toStdString()));
}

}  // namespace jet
