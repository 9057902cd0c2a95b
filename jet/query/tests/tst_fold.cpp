// The folding rule of `like`: case and accents ignored, ñ kept apart from n.
#include "Fold.h"

#include <QtTest>

using jet::foldForMatch;

class TestFold : public QObject {
    Q_OBJECT
private slots:
    void folds_data();
    void folds();
    void invalidUtf8PassesThrough();
    void appendsToWhatIsThere();
    void decomposedAndComposedFoldAlike();
};

void TestFold::folds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii") << "Historia DE México, 1805" << "historia de mexico, 1805";
    // Eight bytes at a time: whole words, the letters' neighbours in ASCII, a tail after words.
    QTest::newRow("eight ascii") << "@AZ[`az{" << "@az[`az{";
    QTest::newRow("sixteen ascii") << "ABCDEFGHIJKLMNOP" << "abcdefghijklmnop";
    QTest::newRow("words then accent") << "ABCDEFGHÉ" << "abcdefghe";
    QTest::newRow("accent then words") << "ÉABCDEFGHIJ" << "eabcdefghij";
    QTest::newRow("ascii symbols unchanged") << "*?#[a-z]![!] '" << "*?#[a-z]![!] '";
    QTest::newRow("spanish accents") << "ÁÉÍÓÚ áéíóú Üü" << "aeiou aeiou uu";
    QTest::newRow("enye kept") << "Ñandú, año, AÑO" << "ñandu, año, año";
    QTest::newRow("cedilla and others") << "Çà è ô Å ÿ ž" << "ca e o a y z";
    QTest::newRow("ligatures expand") << "Œuvres, ÆSIR, Straße" << "oeuvres, aesir, strasse";
    QTest::newRow("letters with a stroke") << "Ørsted Łódź Đ" << "orsted lodz d";
    QTest::newRow("greek") << "ΣΊΣΥΦΟΣ σίσυφος Ἀθῆναι" << "σισυφοσ σισυφοσ αθηναι";
    QTest::newRow("cyrillic") << "МОСКВА Ёлка" << "москва елка";
    QTest::newRow("beyond the table") << "ǅ Ⱥ 𐐀" << "ǆ ⱥ 𐐨";
    QTest::newRow("hangul stays whole") << "한국어" << "한국어";
    QTest::newRow("cjk unchanged") << "日本語" << "日本語";
    QTest::newRow("em dash and quotes") << "— «x» “y”" << "— «x» “y”";
    QTest::newRow("empty") << "" << "";
}

void TestFold::folds()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(QString::fromStdString(foldForMatch(text.toStdString())), folded);
}

void TestFold::invalidUtf8PassesThrough()
{
    // A lone continuation byte, a cut sequence, an overlong form and a surrogate stay as they are,
    // while the letters around them fold.
    const std::string bad = "A\x80" "B\xC3" "C\xC0\xAF" "D\xED\xA0\x80" "É\xF0\x9F";
    const std::string expected = "a\x80" "b\xC3" "c\xC0\xAF" "d\xED\xA0\x80" "e\xF0\x9F";
    QCOMPARE(foldForMatch(bad), expected);
}

void TestFold::appendsToWhatIsThere()
{
    // Only the bytes of the view are read, even where more follow in memory.
    QCOMPARE(foldForMatch(std::string_view("ABCDEFGHIJ", 8)), std::string("abcdefgh"));
    QCOMPARE(foldForMatch(std::string_view("ABCDEFGH\xC3\x81", 9)), std::string("abcdefgh\xC3"));
    std::string out = "prefix:";
    jet::foldForMatch("ÀBC", out);
    QCOMPARE(out, std::string("prefix:abc"));
    // Text that grows when folded (Ⱥ is two bytes, ⱥ three) must not overrun the buffer.
    out.clear();
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "Ⱥ";
    jet::foldForMatch(many, out);
    QCOMPARE(out.size(), std::size_t(3000));
}

void TestFold::decomposedAndComposedFoldAlike()
{
    // Text stored decomposed (letter + combining accent) folds as the composed letter does, and a
    // decomposed ñ is still ñ.
    const QString composed = QStringLiteral("México, niño");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    QVERIFY(composed != decomposed);
    QCOMPARE(foldForMatch(decomposed.toStdString()), foldForMatch(composed.toStdString()));
    QCOMPARE(QString::fromStdString(foldForMatch(decomposed.toStdString())), QStringLiteral("mexico, niño"));
}

QTEST_APPLESS_MAIN(TestFold)
#include "tst_fold.moc"
