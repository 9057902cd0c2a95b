// Copies of the sample catalogue damaged where a reader of Access files could be misled without a
// word (testdata/README.md): each is refused as damaged, never shown as if it were whole, with
// records twice, empty records or a memo cut short or run long.
#include "DamagedCopies.h"
#include "Faults.h"
#include "ReaderFixtures.h"
#include "ReaderProcess.h"
#include "TableCache.h"

#include <QTest>

using namespace jet;
using namespace readerfixtures;

using Damage = std::function<QByteArray(QByteArray)>;
Q_DECLARE_METATYPE(Damage)

class TestDamagedFiles : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

private slots:
    void damagedCopiesRefused_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("table");
        QTest::newRow("usage map all ones") << Damage([](QByteArray b) { return damaged::usageMapAllOnes(b, "Libros"); })
                                            << "Libros";
        QTest::newRow("record count 0xFFFF") << Damage([](QByteArray b) { return damaged::recordCountSet(b, "Libros", 0xFFFF); })
                                             << "Libros";
        QTest::newRow("record count beyond the records")
            << Damage([](QByteArray b) {
                   // One more than the page holds: the last start is read from the page's free space.
                   return damaged::recordCountSet(b, "Siglas", 17);
               })
            << "Siglas";
        QTest::newRow("memo pointer to a missing record")
            << Damage([](QByteArray b) { return damaged::memoPointsPastItsPage(b, "Libros", "Observaciones"); }) << "Libros";
        QTest::newRow("memo chain that loops")
            << Damage([](QByteArray b) { return damaged::memoChainLoops(b, "Libros", "Ficha"); }) << "Libros";
        QTest::newRow("memo chain cut short")
            << Damage([](QByteArray b) { return damaged::memoChainCut(b, "Libros", "Ficha"); }) << "Libros";
        QTest::newRow("memo length far beyond its chain")
            << Damage([](QByteArray b) { return damaged::memoLongerThanItsChain(b, "Libros", "Ficha"); }) << "Libros";
    }
    void damagedCopiesRefused()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, table);
        const QByteArray whole = contents(fixture("velk-sample.mdb"));
        const QByteArray bytes = damage(whole);
        QVERIFY2(!bytes.isEmpty(), "the sample has no such place to damage");
        QVERIFY(bytes != whole);
        const QString path = dir.filePath(QStringLiteral("dañado.mdb"));
        QVERIFY(writeFile(path, bytes));
        const auto read = loadTable(path, table);
        QVERIFY2(!read.has_value(), qPrintable(QStringLiteral("%1 rows").arg(read ? read.value()->rowCount() : 0)));
        QCOMPARE(read.error().message, ReaderProcess::damagedFile(path).message);
        QCOMPARE(faultOf(read.error()), Fault::DamagedFile);
    }
};

QTEST_GUILESS_MAIN(TestDamagedFiles)
#include "tst_damagedfiles.moc"
