// A reader process that does not get to the end of its stream: killed by a crash on the file or
// from outside, stopped, or asked to stop. Each is told by its true cause (a damaged file only
// when the reader crashed on it; "interrupted" or "not answering" otherwise, which trying again
// may mend), the waiting never outlasts the reader's silence, and the reader is always ended.
// Windows has no signals: its readers end by an exception or from outside (Task Manager), and
// nothing a user has at hand stops a process there, so the stopped readers are POSIX's alone.
#include "Faults.h"
#include "ReaderFixtures.h"
#include "ReaderProcess.h"
#include "ReaderProcesses.h"
#include "WireStreams.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <optional>

using namespace jet;
using namespace readerfixtures;

namespace {

// The reader's own messages for each end.
QString damaged(const QString& path)
{
    return ReaderProcess::damagedFile(path).message;
}

QString interrupted(const QString& path)
{
    return ReaderProcess::interrupted(path).message;
}

QString notAnswering(const QString& path)
{
    return ReaderProcess::notAnswering(path).message;
}

QString cancelled(const QString& path)
{
    return ReaderProcess::cancelled(path).message;
}

const QString kStandIn = QStringLiteral(VELK_READER_STANDIN);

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

    // The reader ends by a fault (a signal, or on Windows an exception) before it has sent anything.
    void endsByFault_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        const QString path = database_;
        const auto row = [&](const char* name, QStringList arguments, bool crash) {
            QTest::newRow(name) << arguments << (crash ? damaged(path) : interrupted(path))
                                << int(crash ? Fault::DamagedFile : Fault::Interrupted);
        };
#ifdef Q_OS_WIN
        row("access violation", {"fault", "0xC0000005"}, true);
        row("illegal instruction", {"fault", "0xC000001D"}, true);
        row("division by zero", {"fault", "0xC0000094"}, true);
        row("stack overflow", {"fault", "0xC00000FD"}, true);
        row("buffer overrun", {"fault", "0xC0000409"}, true);
        row("memory refused", {"fault", "0xC0000017"}, false);
#else
        for (const auto& [name, number] : {std::pair{"SIGSEGV", SIGSEGV}, {"SIGBUS", SIGBUS}, {"SIGILL", SIGILL},
                                          {"SIGFPE", SIGFPE}, {"SIGABRT", SIGABRT}})
            row(name, {"fault", QString::number(number)}, true);
        for (const auto& [name, number] : {std::pair{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}})
            row(name, {"fault", QString::number(number)}, false);
#endif
        row("ended from outside", {"ended"}, false);
    }
    void endsByFault()
    {
        QFETCH(QStringList, arguments);
        ReaderProcess reader;
        reader.setCommand(kStandIn, arguments);
        const auto read = reader.readTable(database_, QStringLiteral("Siglas"));
        QVERIFY(!read.has_value());
        QTEST(read.error().message, "message");
        QTEST(int(faultOf(read.error())), "code");
    }

    // A stand-in sends the header and the first chunk of a real stream, then waits; the test acts
    // once those ten rows have come, as a user or the system would in the middle of a load.
    void stopsMidStream_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::newRow("ended from outside") << "end" << interrupted(database_) << int(Fault::Interrupted);
        QTest::newRow("cancelled") << "cancel" << cancelled(database_) << int(Fault::Cancelled);
#ifndef Q_OS_WIN
        QTest::newRow("terminated") << "TERM" << interrupted(database_) << int(Fault::Interrupted);
        QTest::newRow("stopped") << "STOP" << notAnswering(database_) << int(Fault::NotAnswering);
        QTest::newRow("stopped, then cancelled") << "STOP cancel" << cancelled(database_) << int(Fault::Cancelled);
#endif
    }
    void stopsMidStream()
    {
        QFETCH(QString, action);
        const QString stream = dir_.filePath(QStringLiteral("primer-trozo.bin"));
        QVERIFY(writeFile(stream, threeChunkStream().left(kFirstChunkEnd)));
        const QString pidFile = dir_.filePath(QStringLiteral("lector.pid"));
        QFile::remove(pidFile);
        ReaderProcess reader;
        reader.setCommand(kStandIn, {"pid", pidFile, "send", stream, "hang"});
        // With a long silence allowed, only the test's action ends the wait.
        ReaderProcess::setSilenceLimit(std::chrono::minutes(1));
        ReadControl control;
        std::optional<core::Result<std::shared_ptr<const Table>>> read;
        const std::unique_ptr<QThread> reading(QThread::create([&] { read.emplace(reader.readTable(database_, "Siglas", &control)); }));
        reading->start();

        QTRY_COMPARE_WITH_TIMEOUT(control.rowsRead(), std::uint64_t(10), 30'000);
        QCOMPARE(control.announcedRows(), std::uint64_t(30));
        const qint64 pid = standInProcess(pidFile, QStringLiteral("Siglas"));
        QVERIFY(pid > 0);
        for (const QString& step : action.split(u' ')) {
            if (step == u"cancel")
                control.cancel();
            else if (step == u"end")
                QVERIFY(endFromOutside(pid));
#ifndef Q_OS_WIN
            else
                QCOMPARE(::kill(pid_t(pid), step == u"TERM" ? SIGTERM : SIGSTOP), 0);
#endif
        }
        // A stopped reader is given up once its silence reaches the limit, which counts from its last byte.
        ReaderProcess::setSilenceLimit(std::chrono::milliseconds(300));
        QVERIFY(reading->wait(30'000));

        QVERIFY(read && !read->has_value());
        QTEST(read->error().message, "message");
        QTEST(int(faultOf(read->error())), "code");
        QVERIFY(processGone(pid));
    }

    // A reader silent from the start, asleep or stopped, is given up once it has been silent for
    // the limit, and ended.
    void silentFromTheStart_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("asleep") << "hang";
#ifndef Q_OS_WIN
        QTest::newRow("stopped") << "stop";
#endif
    }
    void silentFromTheStart()
    {
        QFETCH(QString, state);
        const QString pidFile = dir_.filePath(QStringLiteral("mudo-%1.pid").arg(state));
        ReaderProcess reader;
        reader.setCommand(kStandIn, {"pid", pidFile, state});
        // Its silence is allowed until it has started and said who it is (slow under wine), then
        // cut short: it has been silent since it started.
        ReaderProcess::setSilenceLimit(std::chrono::minutes(1));
        std::optional<core::Result<std::shared_ptr<const Table>>> read;
        const std::unique_ptr<QThread> reading(QThread::create([&] { read.emplace(reader.readTable(database_, "Siglas")); }));
        reading->start();
        QTRY_VERIFY_WITH_TIMEOUT(standInProcess(pidFile, QStringLiteral("Siglas")) > 0, 30'000);
        ReaderProcess::setSilenceLimit(std::chrono::milliseconds(300));
        QVERIFY(reading->wait(30'000));

        QVERIFY(read && !read->has_value());
        QCOMPARE(read->error().message, notAnswering(database_));
        QVERIFY(processGone(standInProcess(pidFile, QStringLiteral("Siglas"))));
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
