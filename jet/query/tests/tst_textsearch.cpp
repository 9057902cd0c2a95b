// The substring search under `*text*`: where a piece of text is found, checked on chosen cases at
// the edges of its eight-byte and thirty-two-byte steps and against the standard library's search on many texts.
#include "TextSearch.h"

#include <QTest>

#include <random>
#include <string>

using jet::findText;

// Chosen cases sit on the edges of the search's eight-byte and thirty-two-byte steps. Random cases
// are then compared with std::string_view::find.
class TextSearchTest : public QObject {
    Q_OBJECT
private slots:
    void findsTheFirstPlace_data();
    void findsTheFirstPlace();
    void agreesWithTheStandardSearch_data();
    void agreesWithTheStandardSearch();
};

// The place is the index of the first occurrence, or -1 for none. An empty needle is found at 0,
// as std::string_view::find does.
void TextSearchTest::findsTheFirstPlace_data()
{
    QTest::addColumn<QByteArray>("haystack");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<qint64>("place");
    const qint64 none = -1;
    QTest::newRow("empty needle") << QByteArray("garcia") << QByteArray() << qint64(0);
    QTest::newRow("empty text") << QByteArray() << QByteArray("a") << none;
    QTest::newRow("needle longer than the text") << QByteArray("gar") << QByteArray("garc") << none;
    QTest::newRow("the whole text") << QByteArray("garcia") << QByteArray("garcia") << qint64(0);
    QTest::newRow("one byte") << QByteArray("madrid, espana") << QByteArray(",") << qint64(6);
    QTest::newRow("one byte missing") << QByteArray("madrid") << QByteArray("x") << none;
    QTest::newRow("two bytes in a year") << QByteArray("1789 1805 1818") << QByteArray("18") << qint64(5);
    QTest::newRow("at the very end") << QByteArray("perez galdos, benito garc") << QByteArray("garc") << qint64(21);
    // The match starts at 7, so it straddles the first eight-byte step.
    QTest::newRow("across the first step") << QByteArray("1234567garc") << QByteArray("garc") << qint64(7);
    // The "g" is the last byte of the first step, and the "a" opens the next one.
    QTest::newRow("last place of a step") << QByteArray("0123456ga") << QByteArray("ga") << qint64(7);
    // The candidates "gxxc" and "gyyc" agree with the needle on their first and last bytes, so the
    // middle must still be checked.
    QTest::newRow("first and last bytes match, middle does not")
        << QByteArray("gxxc gyyc garc") << QByteArray("garc") << qint64(10);
    QTest::newRow("two candidates in one step, the second is it")
        << QByteArray("gaxcgarc........") << QByteArray("garc") << qint64(4);
    // After each failed candidate the search must go on from the next byte, so "aaab" is found at
    // 12.
    QTest::newRow("overlapping repeats") << QByteArray("aaaaaaaaaaaaaaab") << QByteArray("aaab") << qint64(12);
    QTest::newRow("only the tail after the steps") << QByteArray("abcdefghijklmnoxyz") << QByteArray("xyz") << qint64(15);
    QTest::newRow("bytes above 127") << QByteArray("caf\xc3\xa9 \xc3\xb1" "and\xc3\xba") << QByteArray("\xc3\xb1" "a")
                                     << qint64(6);
    // The lengths are explicit, so the zero bytes stay part of both arrays.
    QTest::newRow("zero bytes") << QByteArray("ab\0cd\0ef", 8) << QByteArray("\0e", 2) << qint64(5);
    const QByteArray dots(40, '.');
    // 31 is the last place of the first thirty-two-byte step.
    QTest::newRow("last place of a wide step") << dots.left(31) + "ga" + dots << QByteArray("ga") << qint64(31);
    QTest::newRow("across the first wide step") << dots.left(30) + "garc" + dots << QByteArray("garc") << qint64(30);
    QTest::newRow("in the second half of a wide step") << dots.left(20) + "\xc3\xb1u" + dots << QByteArray("\xc3\xb1u")
                                                      << qint64(20);
    // A 36-byte text: one wide step, then a tail of four bytes holding the match.
    QTest::newRow("just after the wide steps") << dots.left(33) + "xyz" << QByteArray("xyz") << qint64(33);
    QTest::newRow("missing") << QByteArray("cervantes saavedra, miguel de") << QByteArray("garc") << none;
}

void TextSearchTest::findsTheFirstPlace()
{
    QFETCH(QByteArray, haystack);
    QFETCH(QByteArray, needle);
    QFETCH(qint64, place);
    const std::size_t found = findText(std::string_view(haystack.constData(), std::size_t(haystack.size())),
                                       std::string_view(needle.constData(), std::size_t(needle.size())));
    // npos is mapped to -1 to match the table.
    QCOMPARE(found == std::string_view::npos ? qint64(-1) : qint64(found), place);
}

void TextSearchTest::agreesWithTheStandardSearch_data()
{
    QTest::addColumn<int>("alphabet");
    // With two letters almost every place is a candidate; with twenty-six few are.
    QTest::newRow("two letters: candidates everywhere") << 2;
    QTest::newRow("four letters") << 4;
    QTest::newRow("twenty-six letters: few candidates") << 26;
}

void TextSearchTest::agreesWithTheStandardSearch()
{
    QFETCH(int, alphabet);
    // A fixed seed, different for each alphabet, so that any failure repeats exactly.
    std::mt19937 random(20'261'213u + unsigned(alphabet));
    std::uniform_int_distribution<int> letter(0, alphabet - 1);
    const auto text = [&](std::size_t length) {
        std::string s(length, ' ');
        for (char& c : s)
            c = char('a' + letter(random));
        return s;
    };
    int mismatches = 0;
    for (int round = 0; round < 3000; ++round) {
        // Haystack lengths cycle from 0 to 69 and needle lengths from 1 to 6, so the rounds
        // include empty haystacks and needles longer than their haystack.
        const std::string haystack = text(std::size_t(round % 70));
        const std::string needle = text(std::size_t(1 + round % 6));
        // Both the index and npos must agree.
        if (findText(haystack, needle) != std::string_view(haystack).find(needle))
            ++mismatches;
    }
    QCOMPARE(mismatches, 0);
}

QTEST_APPLESS_MAIN(TextSearchTest)
#include "tst_textsearch.moc"
