// A reader process that does not get to the end of its stream: killed by a crash on the file or
// from outside, stopped, or asked to stop. Each is told by its true cause (a damaged file only
// when the reader crashed on it; "interrupted" or "not answering" otherwise, which trying again
// may mend), the waiting never outlasts the reader's silence, and the reader is always ended.
#include "Faults.h"
#include "ReaderFixtures.h"
#include "ReaderProcess.h"
#include "WireStreams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>

using namespace jet;
using namespace readerfixtures;

namespace {

QString damaged(const QString& path)
{
    return QStringLiteral("El archivo «%1» no es una base de datos de Access o está dañado.").arg(QDir::toNativeSeparators(path));
}

QString interrupted(const QString& path)
{
    return QStringLiteral("Se interrumpió la lectura del archivo «%1»: el lector de bases de datos de Access fue detenido antes "
                          "de terminar, quizá por falta de memoria. Puede volver a intentarlo.")
        .arg(QDir::toNativeSeparators(path));
}

QString notAnswering(const QString& path)
{
    return QStringLiteral("El lector de bases de datos de Access dejó de responder mientras leía el archivo «%1» y se ha "
                          "detenido. Puede volver a intentarlo.")
        .arg(QDir::toNativeSeparators(path));
}

QString cancelled(const QString& path)
{
    return QStringLiteral("Se canceló la lectura del archivo «%1».").arg(QDir::toNativeSeparators(path));
}

bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

class TestReaderStops : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    const QString database_ = fixture("velk-sample.mdb");

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    // The real reader has its usual silence allowed (a slow machine or a sanitizer's build may
    // take a while before its first byte); a stand-in's silence is cut short where it is the point.
    void init() { ReaderProcess::setSilenceLimit(ReaderProcess::kSilenceLimit); }

    // The reader ends by a signal before it has sent anything.
    void endsBySignal_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("message");
        const QString path = database_;
        for (const char* crash : {"SEGV", "BUS", "ILL", "FPE", "ABRT"})
            QTest::addRow("crashes with SIG%s", crash) << crash << damaged(path);
        for (const char* ending : {"KILL", "TERM", "INT", "HUP"})
            QTest::addRow("ended with SIG%s", ending) << ending << interrupted(path);
    }
    void endsBySignal()
    {
        QFETCH(QString, signal);
        ReaderProcess reader;
        reader.setCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -%1 $$").arg(signal)});
        const auto read = reader.readTable(database_, QStringLiteral("Siglas"));
        QVERIFY(!read.has_value());
        QTEST(read.error().message, "message");
        QCOMPARE(faultOf(read.error()), signal == u"KILL" || signal == u"TERM" || signal == u"INT" || signal == u"HUP"
                                            ? Fault::Interrupted
                                            : Fault::DamagedFile);
    }

    // A stand-in sends the header and the first chunk of a real stream, then waits; the test acts
    // once those ten rows have come, as a user or the system would in the middle of a load.
    void stopsMidStream_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::newRow("killed") << "KILL" << interrupted(database_) << int(Fault::Interrupted);
        QTest::newRow("terminated") << "TERM" << interrupted(database_) << int(Fault::Interrupted);
        QTest::newRow("stopped") << "STOP" << notAnswering(database_) << int(Fault::NotAnswering);
        QTest::newRow("cancelled") << "cancel" << cancelled(database_) << int(Fault::Cancelled);
        QTest::newRow("stopped, then cancelled") << "STOP cancel" << cancelled(database_) << int(Fault::Cancelled);
    }
    void stopsMidStream()
    {
        QFETCH(QString, action);
        const QString stream = dir_.filePath(QStringLiteral("primer-trozo.bin"));
        QVERIFY(writeFile(stream, threeChunkStream().left(kFirstChunkEnd)));
        const QString pidFile = dir_.filePath(QStringLiteral("lector.pid"));
        QFile::remove(pidFile);
        ReaderProcess reader;
        reader.setCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; cat \"$1\"; exec sleep 60"),
                                                      pidFile, stream});
        // With a long silence allowed, only the test's action ends the wait.
        ReaderProcess::setSilenceLimit(std::chrono::minutes(1));
        ReadControl control;
        std::optional<core::Result<std::shared_ptr<const Table>>> read;
        const std::unique_ptr<QThread> reading(QThread::create([&] { read.emplace(reader.readTable(database_, "Siglas", &control)); }));
        reading->start();

        QTRY_COMPARE(control.rowsRead(), std::uint64_t(10));
        QCOMPARE(control.announcedRows(), std::uint64_t(30));
        const qint64 pid = contents(pidFile).trimmed().toLongLong();
        QVERIFY(pid > 0);
        for (const QString& step : action.split(u' ')) {
            if (step == u"cancel")
                control.cancel();
            else
                QCOMPARE(::kill(pid_t(pid), step == u"KILL" ? SIGKILL : step == u"TERM" ? SIGTERM : SIGSTOP), 0);
        }
        // A stopped reader is given up once its silence reaches the limit, which counts from its last byte.
        ReaderProcess::setSilenceLimit(std::chrono::milliseconds(300));
        QVERIFY(reading->wait(30'000));

        QVERIFY(read && !read->has_value());
        QTEST(read->error().message, "message");
        QTEST(int(faultOf(read->error())), "code");
        QVERIFY(processGone(pid));
    }

    // A reader stopped before it sends a byte is given up once it has been silent for the limit.
    void silentFromTheStart()
    {
        const QString pidFile = dir_.filePath(QStringLiteral("mudo.pid"));
        ReaderProcess::setSilenceLimit(std::chrono::milliseconds(300));
        ReaderProcess reader;
        reader.setCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; kill -STOP $$"), pidFile});
        const auto read = reader.readTable(database_, QStringLiteral("Siglas"));
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().message, notAnswering(database_));
        QVERIFY(processGone(contents(pidFile).trimmed().toLongLong()));
    }

    // The real reader's rows are counted as they come, against those its table announces.
    void realReaderCountsItsRows()
    {
        ReadControl control;
        const auto read = ReaderProcess().readTable(database_, QStringLiteral("Libros"), &control);
        QVERIFY2(read.has_value(), qPrintable(read.error().message));
        QCOMPARE(read.value()->rowCount(), 66);
        QCOMPARE(control.announcedRows(), std::uint64_t(66));
        QCOMPARE(control.rowsRead(), std::uint64_t(66));
    }
};

QTEST_GUILESS_MAIN(TestReaderStops)
#include "tst_reader_stops.moc"
