// The engine's order of folded texts: pairs in the order a Spanish reader expects, each checked
// both ways, and a sort of mixed texts that must come out as one strict order.
#include "Collation.h"
#include "Fold.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

namespace {

int compare(const QString& a, const QString& b)
{
    return jet::compareFolded(jet::foldForMatch(a.toStdString()), jet::foldForMatch(b.toStdString()));
}

}  // namespace

class TestCollation : public QObject {
    Q_OBJECT
private slots:
    void ordersPairs_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("accent folded") << "Álvarez" << "Nadal";
        QTest::newRow("case folded") << "alvarez" << "Bello";
        QTest::newRow("ñ after n") << "Nutria" << "Ñandú";
        QTest::newRow("ñ before o") << "Ñúñez" << "Ocampo";
        QTest::newRow("ñ inside a word after n") << "Nunca" << "Nuñez";
        QTest::newRow("ñ inside a word before o") << "Nuñez" << "Nuoro";
        QTest::newRow("ñ before a later letter") << "Nuño" << "Nutria";
        QTest::newRow("empty first") << "" << "a";
        QTest::newRow("prefix first") << "Tomo" << "Tomo 1";
        QTest::newRow("numbers by value") << "Tomo 9" << "Tomo 10";
        QTest::newRow("years by value") << "999" << "1805";
        QTest::newRow("number then letter") << "Tomo 9" << "Tomo 9a";
        QTest::newRow("leading zeros aside") << "Pág. 07" << "Pág. 8";
        QTest::newRow("equal by value, zeros break the tie") << "Tomo 010" << "Tomo 10";
        QTest::newRow("digits before letters") << "1805" << "s.f.";
    }
    void ordersPairs()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(compare(before, after) < 0);
        QVERIFY(compare(after, before) > 0);
    }

    void equalOnlyWhenFoldedTextsAreEqual_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("accents and case") << "MÉXICO" << "mexico" << true;
        QTest::newRow("ñ is not n") << "Nuñez" << "Nunez" << false;
        QTest::newRow("leading zero") << "07" << "7" << false;
    }
    void equalOnlyWhenFoldedTextsAreEqual()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(compare(a, b) == 0, equal);
    }

    // Sorting with the collation gives one order whatever the texts' first order, and every
    // pair of the sorted texts agrees with it: the comparison is a strict weak order on a mix of
    // numbers, ñ, accents, prefixes and texts that share long beginnings.
    void sortsConsistently()
    {
        QStringList texts{"Tomo 10", "tomo 9", "Ñu", "Nu", "nú", "Nuñ", "Nun", "Tomo 010", "", "Tomo",
                          "1850?", "[1850]", "s.f.", "1850", "Oña", "Ona", "0", "00"};
        QRandomGenerator random(1805);
        const QStringList pieces{"n", "ñ", "o", "0", "1", "9", "10", " ", "é", "a", "Ñ"};
        for (int i = 0; i < 300; ++i) {
            QString text;
            for (int length = int(random.bounded(7)); length > 0; --length)
                text += pieces[int(random.bounded(pieces.size()))];
            texts << text;
        }
        std::vector<std::string> folded;
        for (const QString& t : texts)
            folded.push_back(jet::foldForMatch(t.toStdString()));
        const auto less = [](const std::string& a, const std::string& b) { return jet::compareFolded(a, b) < 0; };
        std::vector<std::string> forward = folded, backward(folded.rbegin(), folded.rend());
        std::sort(forward.begin(), forward.end(), less);
        std::sort(backward.begin(), backward.end(), less);
        QVERIFY(forward == backward);
        for (std::size_t i = 0; i < forward.size(); ++i)
            for (std::size_t j = i + 1; j < forward.size(); ++j)
                QVERIFY2(jet::compareFolded(forward[i], forward[j]) <= 0 && jet::compareFolded(forward[j], forward[i]) >= 0,
                         (forward[i] + " / " + forward[j]).c_str());
    }
};

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
