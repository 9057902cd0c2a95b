// `like` patterns: wildcards, lists and ranges, the folding rule, malformed patterns, and
// patterns that would make a backtracking matcher explode.
#include "Like.h"

#include <QtTest>

using jet::LikePattern;

// Each `_data` slot fills a table of named rows, and QtTest runs the slot of the same name once
// per row. Matching rows compile the pattern and expect success. Malformed rows expect `compile`
// to fail with one exact message. Pathological rows expect the right answer and rely on the test
// finishing at all.
class TestLike : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void refusesMalformed_data();
    void refusesMalformed();
    void pathologicalPatternsFinish_data();
    void pathologicalPatternsFinish();
};

// Each row gives a pattern, a text and whether the whole text matches. Unless a row says
// otherwise, both sides are folded as `foldForMatch` folds them.
void TestLike::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // The whole text, not a part of it.
    QTest::newRow("exact") << "Madrid" << "Madrid" << true;
    // With no star the pattern must use up the whole text. The text going on after "Madrid" is
    // enough to fail.
    QTest::newRow("exact is whole text") << "Madrid" << "Madrid, España" << false;
    // An empty pattern is kept as an empty match, not rejected. It matches the empty text and
    // nothing else.
    QTest::newRow("empty pattern only empty text") << "" << "" << true;
    QTest::newRow("empty pattern not text") << "" << "a" << false;
    QTest::newRow("contains") << "*drid*" << "Madrid, España" << true;
    QTest::newRow("contains missing") << "*drix*" << "Madrid" << false;
    QTest::newRow("prefix") << "Mad*" << "Madrid" << true;
    QTest::newRow("prefix wrong place") << "drid*" << "Madrid" << false;
    QTest::newRow("suffix") << "*rid" << "Madrid" << true;
    QTest::newRow("suffix wrong place") << "*Mad" << "Madrid" << false;
    // Each star may take zero characters, so even "**" matches the empty text.
    QTest::newRow("two stars, empty text") << "**" << "" << true;
    QTest::newRow("two stars, any text") << "**" << "cualquier cosa" << true;
    QTest::newRow("one star") << "*" << "x" << true;
    // The two digits must be next to each other. "1881" holds "18" at its start, while "1948" has
    // a 1 and an 8 with 9 and 4 between them.
    QTest::newRow("year 18 in 1805") << "*18*" << "1805" << true;
    QTest::newRow("year 18 in 1918") << "*18*" << "1918" << true;
    QTest::newRow("year 18 at the start of 1881") << "*18*" << "1881" << true;
    QTest::newRow("year 18 not in 1948") << "*18*" << "1948" << false;

    // Case, for all of Unicode.
    QTest::newRow("lower finds upper") << "*madrid*" << "MADRID" << true;
    // Both the final ς and the capital Σ fold to σ, and the accent on ί goes. Both sides become
    // "σισυφοσ", as in tst_fold's greek row.
    QTest::newRow("greek case") << "*σίσυφος*" << "ΣΊΣΥΦΟΣ" << true;
    QTest::newRow("cyrillic case") << "москва" << "МОСКВА" << true;
    // Accents.
    QTest::newRow("mexico finds México") << "*mexico*" << "Historia de México" << true;
    // The pattern is folded too: "MÉXICO" becomes "mexico" before matching.
    QTest::newRow("accent in pattern") << "*MÉXICO*" << "mexico" << true;
    QTest::newRow("umlaut") << "*guero*" << "Pingüero" << true;
    QTest::newRow("cedilla") << "*francais*" << "Le Français" << true;
    QTest::newRow("ligature") << "*oeuvres*" << "Œuvres complètes" << true;
    // Folding keeps ñ apart from n in both directions, so neither spelling finds the other.
    QTest::newRow("enye is not n") << "*nino*" << "El niño" << false;
    QTest::newRow("n is not enye") << "*niño*" << "El nino" << false;
    QTest::newRow("enye any case") << "*NIÑO*" << "el niño" << true;

    // `?` is one character, not one byte.
    QTest::newRow("? one char") << "M?drid" << "Madrid" << true;
    QTest::newRow("? accented char") << "M?xico" << "México" << true;
    QTest::newRow("? enye") << "a?o" << "año" << true;
    QTest::newRow("? not zero chars") << "Ma?drid" << "Madrid" << false;
    QTest::newRow("? not two chars") << "M?rid" << "Madrid" << false;
    QTest::newRow("? greek char") << "?" << "Ω" << true;
    QTest::newRow("? outside BMP") << "a?b" << "a𝄞b" << true;
    // `#` is one digit.
    QTest::newRow("# digit") << "18#5" << "1805" << true;
    QTest::newRow("# not letter") << "18#5" << "18a5" << false;
    QTest::newRow("#### year") << "####" << "1918" << true;
    QTest::newRow("#### not s.f.") << "####" << "s.f." << false;
    // The text must end on `#?`, so `#` takes the "0" and `?` takes the "?". The star takes "189".
    QTest::newRow("* and #") << "*#?" << "1890?" << true;
    // Lists, ranges and negation.
    QTest::newRow("list") << "[abc]x" << "bx" << true;
    QTest::newRow("list miss") << "[abc]x" << "dx" << false;
    // The list and the text are folded alike, so [ABC] accepts "b" and the literal x accepts "X".
    QTest::newRow("list case") << "[ABC]x" << "bX" << true;
    // "M" folds to "m", which lies outside a–f. The next row's l–n does hold it.
    QTest::newRow("range") << "[a-f]*" << "Madrid" << false;
    QTest::newRow("range hit") << "[l-n]*" << "Madrid" << true;
    // "É" folds to "e" before the range test, so it falls inside a–f.
    QTest::newRow("range takes accents") << "[a-f]" << "É" << true;
    QTest::newRow("negated list") << "[!abc]x" << "dx" << true;
    QTest::newRow("negated list miss") << "[!abc]x" << "ax" << false;
    QTest::newRow("negated range") << "[!0-9]*" << "s.f." << true;
    QTest::newRow("negated range miss") << "[!0-9]*" << "1805" << false;
    // Inside brackets, `*`, `?`, `#` and `[` stand for themselves.
    QTest::newRow("bracket lets * be literal") << "a[*]b" << "a*b" << true;
    QTest::newRow("bracket * literal miss") << "a[*]b" << "axb" << false;
    QTest::newRow("bracket ? literal") << "[?]" << "?" << true;
    QTest::newRow("bracket # literal") << "*[#]*" << "Núm. #3" << true;
    QTest::newRow("bracket [ literal") << "[[]x" << "[x" << true;
    QTest::newRow("hyphen first is literal") << "[-a]" << "-" << true;
    QTest::newRow("hyphen last is literal") << "[a-]" << "-" << true;
    // `[]` consumes no character, so "a[]b" matches "ab" as if the brackets were absent.
    QTest::newRow("empty list is nothing") << "a[]b" << "ab" << true;
    // A `]` with no `[` open is an ordinary character.
    QTest::newRow("closing bracket alone is literal") << "a]" << "a]" << true;
    // The bracket item is folded like the text: [ñ] accepts Ñ, but [n] does not accept ñ.
    QTest::newRow("enye range") << "[ñ]" << "Ñ" << true;
    QTest::newRow("enye not in n list") << "[n]" << "ñ" << false;
    // Stars that need backtracking.
    QTest::newRow("backtrack") << "*a*b*c" << "xaxbxbxc" << true;
    QTest::newRow("backtrack miss") << "*a*b*c" << "xaxbxbxcx" << false;
    // Trying "aab" at position 0 fails on the third "a". The match must restart later and finds
    // "aab" in the last three characters.
    QTest::newRow("repeated prefix") << "*aab" << "aaaab" << true;
    QTest::newRow("star at the end") << "a*" << "a" << true;
    QTest::newRow("literal then set") << "*la [Hh]istoria*" << "Sobre la historia" << true;
    // A star runs across the "\r\n" line breaks like any other character.
    QTest::newRow("multiline") << "*línea dos*" << "línea uno\r\nlínea dos\r\n" << true;
}

void TestLike::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    // `compile` returns either a pattern or an error whose message names the fault.
    const auto compiled = LikePattern::compile(pattern);
    QVERIFY2(compiled.has_value(), qPrintable(compiled.error().message));
    QCOMPARE(compiled.value().matches(text), expected);
}

// Positions in the messages count characters from 1 within the pattern. The `[` of "*[abc*" is the
// 2nd character, the one of "abc[" the 4th, and the one of "[!" the 1st. In "[z-a]" the range
// starts at character 2.
void TestLike::refusesMalformed_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("message");
    QTest::newRow("unclosed") << "*[abc*"
                              << "Patrón no válido «*[abc*»: falta «]» que cierre el «[» de la posición 2.";
    QTest::newRow("unclosed at end") << "abc["
                                     << "Patrón no válido «abc[»: falta «]» que cierre el «[» de la posición 4.";
    QTest::newRow("unclosed negation") << "[!" << "Patrón no válido «[!»: falta «]» que cierre el «[» de la posición 1.";
    QTest::newRow("reversed range")
        << "[z-a]" << "Patrón no válido «[z-a]»: el intervalo «z-a» de la posición 2 va de mayor a menor.";
}

// The whole message must match, words and positions alike.
void TestLike::refusesMalformed()
{
    QFETCH(QString, pattern);
    QFETCH(QString, message);
    const auto compiled = LikePattern::compile(pattern);
    QVERIFY(!compiled.has_value());
    QCOMPARE(compiled.error().message, message);
}

void TestLike::pathologicalPatternsFinish_data()
{
    // A matcher that backtracks over every star would take longer than the test's lifetime on
    // these; the one-backtrack-point matcher answers at once.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // 20000 copies of "a" give the text with no "b" that the star-heavy patterns keep failing on.
    const QString as(20000, u'a');
    QTest::newRow("stars and a missing b") << "*a*a*a*a*a*a*a*a*a*a*a*a*b" << as << false;
    QTest::newRow("stars and a final b") << "*a*a*a*a*a*a*a*a*a*a*a*a*b" << as + u'b' << true;
    QTest::newRow("stars and ?") << "*?*?*?*?*?*?*?*?*?*?*?b" << as << false;
    // The pattern asks for 200 "a" and then a "b". Every starting point in the text finds a run of
    // 200 "a" but never the "b".
    QTest::newRow("long near miss") << "*" + QString(200, u'a') + "b*" << as << false;
    QTest::newRow("sets") << "*[a-c]*[a-c]*[a-c]*[a-c]*[a-c]*d" << as << false;
}

void TestLike::pathologicalPatternsFinish()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    const auto compiled = LikePattern::compile(pattern);
    QVERIFY(compiled.has_value());
    QCOMPARE(compiled.value().matches(text), expected);
}

// The tests need no application object, so the main loop is built without one.
QTEST_APPLESS_MAIN(TestLike)
#include "tst_like.moc"
