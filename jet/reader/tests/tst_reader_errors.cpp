// Files that are missing, not files at all, not Access files, cut short or damaged, unknown tables,
// and a reader process that crashes, hangs or talks nonsense: each gives an error naming the file
// or table, never a crash or a hang of VELK.
#include "ReaderFixtures.h"
#include "WireStreams.h"
#include "Database.h"
#include "Faults.h"
#include "ReaderProcess.h"
#include "TableCache.h"
#include "WireFormat.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>  // mkfifo: named pipes and devices are POSIX file kinds
#endif

using namespace jet;
using namespace readerfixtures;

Q_DECLARE_METATYPE(jet::Fault)

namespace {

const QString kDamaged = QStringLiteral("no es una base de datos de Access o está dañado");
const QString kNotAnswering = QStringLiteral("dejó de responder");

// The silence after which a stand-in that goes silent is given up, short for a test's sake. Only
// the stand-ins whose silence is the point get it: the others have the reader's own allowance, so
// that a slow start (a loaded machine, a sanitizer's build, wine) is never taken for silence.
#ifdef Q_OS_WIN
constexpr std::chrono::milliseconds kStandInSilence{2000};
#else
constexpr std::chrono::milliseconds kStandInSilence{300};
#endif

}  // namespace

class TestReaderErrors : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

    QString scratch(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

private slots:
    // The real reader has its usual silence allowed (a slow machine or a sanitizer's build may
    // take a while before its first byte); a stand-in that hangs is given up sooner.
    void init() { ReaderProcess::setSilenceLimit(ReaderProcess::kSilenceLimit); }

    void missingFile()
    {
        const QString path = dir.filePath(QStringLiteral("no-está.mdb"));
        const auto read = loadTable(path, QStringLiteral("Libros"));
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().message, QStringLiteral("No se encuentra el archivo «%1».").arg(QDir::toNativeSeparators(path)));
        QCOMPARE(faultOf(read.error()), Fault::MissingFile);
    }

    void unknownTable()
    {
        const QString path = fixture("velk-sample.mdb");
        const auto read = loadTable(path, QStringLiteral("Libro"));
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().message, QStringLiteral("El archivo «%1» no tiene la tabla «Libro»: no es el catálogo de la "
                                              "biblioteca o está dañado.").arg(QDir::toNativeSeparators(path)));
        QCOMPARE(faultOf(read.error()), Fault::NoSuchTable);
    }

    void notAccessFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray random(64 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(20240611);
        generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        QTest::newRow("random bytes") << random;
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text") << QByteArray("IdFicha;Autor\n1;Cervantes\n");
        // The right signature on an otherwise empty page.
        QByteArray header(4096, '\0');
        header.replace(0, 20, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
        QTest::newRow("signature only") << header;
        QByteArray zeros(256 * 1024, '\0');
        QTest::newRow("zeros") << zeros;
    }
    void notAccessFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString path = scratch(QStringLiteral("falso.mdb"), bytes);
        const auto read = loadTable(path, QStringLiteral("Libros"));
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().message, ReaderProcess::damagedFile(path).message);
        QCOMPARE(faultOf(read.error()), Fault::DamagedFile);
    }

    // A folder, a named pipe or a device that bears the database's name, as a reader might make
    // by mistake: named for what it is, and never opened (reading a pipe would wait for ever).
    void notAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Fault>("code");
        QTest::newRow("folder") << "folder" << "«%1» es una carpeta, no una base de datos de Access." << Fault::Folder;
#ifdef Q_OS_UNIX
        QTest::newRow("named pipe") << "pipe"
                                    << "«%1» no es un archivo, sino una tubería con nombre (FIFO): no puede ser una base de "
                                       "datos de Access."
                                    << Fault::NotAFile;
        QTest::newRow("link to a device")
            << "device" << "«%1» no es un archivo, sino un dispositivo: no puede ser una base de datos de Access."
            << Fault::NotAFile;
#endif
    }
    void notAFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(Fault, code);
        QTemporaryDir place;
        const QString path = QDir(place.path()).filePath(QStringLiteral("VELK.mdb"));
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
        else if (kind == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
#endif
        for (ReaderProcess reader; const auto& read : {loadTable(path, QStringLiteral("Libros")),
                                                       reader.readTable(path, QStringLiteral("Libros"))}) {
            QVERIFY(!read.has_value());
            QCOMPARE(read.error().message, message.arg(QDir::toNativeSeparators(path)));
            QCOMPARE(faultOf(read.error()), code);
        }
    }

    void truncatedCopies_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("table");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("wholePages");
        for (double fraction : {0.01, 0.1, 0.25, 0.5, 0.75, 0.9, 0.99}) {
            QTest::addRow("sample Libros %.2f", fraction) << "velk-sample.mdb" << "Libros" << fraction << false;
            QTest::addRow("sample Revistas %.2f", fraction) << "velk-sample.mdb" << "Revistas" << fraction << false;
            QTest::addRow("nwind Customers %.2f", fraction) << "jet3-nwind.mdb" << "Customers" << fraction << false;
            QTest::addRow("sample Libros %.2f, whole pages", fraction) << "velk-sample.mdb" << "Libros" << fraction << true;
            QTest::addRow("nwind Orders %.2f, whole pages", fraction) << "jet3-nwind.mdb" << "Orders" << fraction << true;
        }
    }
    void truncatedCopies()
    {
        QFETCH(QString, fixtureName);
        QFETCH(QString, table);
        QFETCH(double, fraction);
        QFETCH(bool, wholePages);
        const QByteArray whole = contents(fixture(fixtureName.toUtf8().constData()));
        QVERIFY(!whole.isEmpty());
        qsizetype length = qsizetype(double(whole.size()) * fraction);
        if (wholePages)
            length -= length % 4096;
        else if (length % 2048 == 0)
            ++length;
        const QString path = scratch(QStringLiteral("cortado.mdb"), whole.left(length));
        const auto read = loadTable(path, table);
        // A cut at a page boundary that spares the catalogue and every page of the table may
        // leave the table readable, and then whole; any other cut is an error.
        if (wholePages && read.has_value()) {
            const auto full = loadTable(fixture(fixtureName.toUtf8().constData()), table);
            QVERIFY(full.has_value());
            QCOMPARE(read.value()->rowCount(), full.value()->rowCount());
            return;
        }
        QVERIFY(!read.has_value());
        QVERIFY2(read.error().message.contains(kDamaged), qPrintable(read.error().message));
        QVERIFY(read.error().message.contains(QDir::toNativeSeparators(path)));
    }

    void damagedPages_data()
    {
        QTest::addColumn<int>("page");
        for (int page : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89})
            QTest::addRow("page %d", page) << page;
    }
    void damagedPages()
    {
        // A page of the sample overwritten with noise: each table is either read whole, as the
        // undamaged file has it, or refused as damaged; never a table of another shape, never a
        // crash.
        QFETCH(int, page);
        QByteArray bytes = contents(fixture("velk-sample.mdb"));
        QRandomGenerator generator{quint32(page)};
        for (int i = 0; i < 4096; i += 4) {
            const quint32 noise = generator.generate();
            bytes.replace(page * 4096 + i, 4, reinterpret_cast<const char*>(&noise), 4);
        }
        const QString path = scratch(QStringLiteral("ruido.mdb"), bytes);
        for (const char* name : {"Libros", "Revistas", "Siglas"}) {
            const QString table = QString::fromUtf8(name);
            const auto read = loadTable(path, table);
            if (read.has_value()) {
                const auto undamaged = loadTable(fixture("velk-sample.mdb"), table);
                QVERIFY(undamaged.has_value());
                QCOMPARE(read.value()->columnCount(), undamaged.value()->columnCount());
                QCOMPARE(read.value()->rowCount(), undamaged.value()->rowCount());
            } else {
                QCOMPARE(read.error().message, ReaderProcess::damagedFile(path).message);
            }
        }
    }

    // The books table of the sample with the length of one column's name (that of "Autores", at
    // byte 99171 of its definition's page) overwritten: the names that follow run into one another
    // or come out empty. The table is refused as damaged, never handed on with fields that are
    // not its own (which a statement would then fail to find).
    void damagedColumnDefinitions_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("too long") << 0xFF;
        QTest::newRow("too short") << 0x02;
        QTest::newRow("empty") << 0x00;
    }
    void damagedColumnDefinitions()
    {
        QFETCH(int, length);
        QByteArray bytes = contents(fixture("velk-sample.mdb"));
        QCOMPARE(bytes.mid(99173, 14), QByteArray("A\0u\0t\0o\0r\0e\0s\0", 14));
        bytes[99171] = char(length);
        const QString path = scratch(QStringLiteral("nombres.mdb"), bytes);
        const auto read = loadTable(path, QStringLiteral("Libros"));
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().message, ReaderProcess::damagedFile(path).message);
        QVERIFY(loadTable(path, QStringLiteral("Revistas")).has_value());  // its own definition is whole
    }

    // A statement written for the catalogue names a field the file's table does not have: the
    // file is at fault, not the statement.
    void fieldMissingFromTheFile()
    {
        const QString path = fixture("velk-artperiodico.mdb");
        const auto set = openRecordSource(path, QStringLiteral("Select * from Libros where Libros.[Art de periódico] like '*a*'"));
        QVERIFY(!set.has_value());
        QCOMPARE(set.error().message, QStringLiteral("El archivo «%1» no tiene el campo «Art de periódico» en la tabla «Libros»: "
                                                     "no es el catálogo de la biblioteca o está dañado.")
                                          .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(faultOf(set.error()), Fault::MissingField);
    }

    // The reader process misbehaving, shown by other programs in its place.
    void readerFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString standIn = QStringLiteral(VELK_READER_STANDIN);
        QTest::newRow("crash") << standIn << QStringList{"crash"} << kDamaged;
        QTest::newRow("garbage") << standIn << QStringList{"garbage", "100000"} << kDamaged;
        QTest::newRow("endless garbage") << standIn << QStringList{"endless"} << kDamaged;
        QTest::newRow("silent success") << standIn << QStringList{"exit"} << kDamaged;
        QTest::newRow("hang") << standIn << QStringList{"hang"} << kNotAnswering;
        QTest::newRow("hang after a start") << standIn << QStringList{"print", "VELKMDB2", "hang"} << kNotAnswering;
        QTest::newRow("missing program") << "/no/such/velk-mdbread" << QStringList{}
                                         << QStringLiteral("No se puede iniciar el lector");
    }
    void readerFailures()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        if (message == kNotAnswering)
            ReaderProcess::setSilenceLimit(kStandInSilence);
        ReaderProcess reader;
        reader.setCommand(program, arguments);
        const auto read = reader.readTable(fixture("velk-sample.mdb"), QStringLiteral("Libros"));
        QVERIFY(!read.has_value());
        QVERIFY2(read.error().message.contains(message), qPrintable(read.error().message));
    }

    // A reader that stops part of the way through its stream, and then ends (as when it finds
    // damage after sending some rows) or goes silent: what it sent is never taken for the table.
    void readerStoppingPartWay_data()
    {
        QTest::addColumn<int>("bytesSent");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message");
        const std::pair<const char*, int> cuts[] = {
            {"between chunks", 168}, {"inside a chunk", 168 + 60}, {"before the end", 424}, {"inside the end", 440}};
        for (const auto& [place, bytes] : cuts) {
            QTest::addRow("ends %s", place) << bytes << false << kDamaged;
            QTest::addRow("goes silent %s", place) << bytes << true << kNotAnswering;
        }
        QTest::newRow("sends it whole") << kStreamBytes << false << QString();
    }
    void readerStoppingPartWay()
    {
        QFETCH(int, bytesSent);
        QFETCH(bool, silent);
        QFETCH(QString, message);
        const QByteArray stream = threeChunkStream();
        QCOMPARE(stream.size(), kStreamBytes);
        const QString sent = scratch(QStringLiteral("flujo.bin"), stream.left(bytesSent));
        if (silent)
            ReaderProcess::setSilenceLimit(kStandInSilence);
        ReaderProcess reader;
        reader.setCommand(QStringLiteral(VELK_READER_STANDIN),
                          {QStringLiteral("send"), sent, silent ? QStringLiteral("hang") : QStringLiteral("exit")});
        const auto read = reader.readTable(fixture("velk-sample.mdb"), QStringLiteral("Siglas"));
        if (message.isEmpty()) {
            QVERIFY2(read.has_value(), qPrintable(read.error().message));
            QCOMPARE(read.value()->rowCount(), 30);
            return;
        }
        QVERIFY(!read.has_value());
        QVERIFY2(read.error().message.contains(message), qPrintable(read.error().message));
    }
};

QTEST_GUILESS_MAIN(TestReaderErrors)
#include "tst_reader_errors.moc"
