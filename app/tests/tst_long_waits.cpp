// The books screen loading while its reader is stopped, killed or cancelled in the middle of its
// stream: the wait shows its progress and ends within the reader's silence, "Cancelar" leaves the
// menu in front and nothing loaded, the message names the true cause, and what a screen reader
// presses meanwhile (another catalogue, "Terminar") is dropped.
//
// Every table is read by a stand-in that replays what the real reader wrote for it; for the books
// table only the first 4 KiB of its stream (the table's columns and none of its rows), after which
// it waits, as a reader that is stopped or ended in the middle of a large catalogue. Windows has
// no way at a user's hand to stop a process: there the reader is ended or the wait cancelled.
#include "AppScreens.h"
#include "DataControl.h"
#include "EventQueue.h"
#include "Installation.h"
#include "MessageBox.h"
#include "ProgressWindow.h"
#include "ReaderProcess.h"
#include "ReaderProcesses.h"
#include "ReaderProgram.h"
#include "Screen.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>

using namespace forms;
using readerfixtures::processGone;

namespace {

// What the real reader writes for the table of the sample, or its first `bytes`.
bool captureStream(const QString& table, const QString& path, qint64 bytes = -1)
{
    QProcess reader;
    reader.start(jet::readerProgram(), {QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"), table});
    if (!reader.waitForFinished(60'000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return false;
    QFile file(path);
    const QByteArray whole = reader.readAllStandardOutput();
    const QByteArray stream = bytes < 0 ? whole : whole.left(bytes);
    return file.open(QIODevice::WriteOnly) && file.write(stream) == stream.size();
}

QString readingMessage(const QString& reason)
{
    return QStringLiteral("No se puede leer el catálogo de libros.\n\n") + reason;
}

}  // namespace

class LongWaitsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stoppedKilledOrCancelledReader_data();
    void stoppedKilledOrCancelledReader();
    void screenReaderPressesDuringTheLoadAreDropped();

private:
    // Opens the books screen from the menu while the test's `act` runs on the load's progress
    // window once it shows the columns come (and none of the rows). False when it never showed.
    bool openBooksActingOnTheWait(const std::function<void(ProgressWindow&)>& act);
    bool loaded(const QString& screen) const { return ScreenRegistry::instance().isLoaded(screen); }
    qint64 booksReader() const;

    QTemporaryDir dir_;
    QString streams_;
    QString database_;
    QString runs_;
    int ends_ = 0;
    QList<Message> messages_;
    QString progressText_;
};

void LongWaitsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    streams_ = dir_.filePath(QStringLiteral("flujos"));
    QVERIFY(QDir().mkpath(streams_));
    QVERIFY(captureStream(QStringLiteral("Libros"), streams_ + QStringLiteral("/Libros.part"), 4096));
    for (const char* table : {"Revistas", "Siglas", "CatLib_Lugares", "CatLib_Disciplina", "CatLib_Idioma", "CatRev_Lugar",
                              "CatRev_Disciplina", "CatRev_Idioma"})
        QVERIFY(captureStream(QString::fromUtf8(table), streams_ + u'/' + QString::fromUtf8(table) + QStringLiteral(".whole")));
    app::prepareApplication(*qApp);
    app::defineScreens();
    setMessageSink([this](const Message& m) { messages_.append(m); });
    data::DataControl::setProgressWindowDelay(std::chrono::milliseconds(0));
}

void LongWaitsTest::init()
{
    ScreenRegistry::instance().unloadAll();
    ends_ = 0;
    messages_.clear();
    progressText_.clear();
    ScreenRegistry::instance().setEndHandler([this] { ++ends_; });
    // A copy of its own for each case, read afresh rather than from the tables already decoded.
    static int copies = 0;
    database_ = dir_.filePath(QStringLiteral("copia-%1.mdb").arg(++copies));
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"), database_));
    data::setDatabasePathForTests(database_);
    runs_ = dir_.filePath(QStringLiteral("lectores-%1.txt").arg(copies));
    jet::ReaderProcess::setCommandForAll(QStringLiteral(VELK_READER_STANDIN), {"pid", runs_, "replay", streams_});
    jet::ReaderProcess::setSilenceLimit(std::chrono::seconds(20));  // only the test's action ends the wait
}

void LongWaitsTest::cleanup()
{
    jet::ReaderProcess::setCommandForAll(QString());
    jet::ReaderProcess::setSilenceLimit(jet::ReaderProcess::kSilenceLimit);
    data::setDatabasePathForTests(QString());
}

qint64 LongWaitsTest::booksReader() const
{
    return readerfixtures::standInProcess(runs_, QStringLiteral("Libros"));
}

bool LongWaitsTest::openBooksActingOnTheWait(const std::function<void(ProgressWindow&)>& act)
{
    Screen* menu = showScreen(screens::kMenu);
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        auto* window = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
        if (!window || !window->findChild<QLabel*>()->text().contains(u"0 de 66 fichas"))
            return;
        look.stop();
        progressText_ = window->findChild<QLabel*>()->text();
        act(*window);
    });
    look.start(10);
    menu->control<QAbstractButton>("Command1")->click();
    return !progressText_.isEmpty();
}

void LongWaitsTest::stoppedKilledOrCancelledReader_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("reason");  // the reader's message: "not answering", "interrupted"; empty: none
#ifndef Q_OS_WIN
    QTest::newRow("reader stopped") << "STOP" << "not answering";
#endif
    QTest::newRow("reader ended from outside") << "end" << "interrupted";
    QTest::newRow("Cancelar") << "Cancelar" << "";
    QTest::newRow("the progress window closed") << "close" << "";
}

void LongWaitsTest::stoppedKilledOrCancelledReader()
{
    QFETCH(QString, action);
    QFETCH(QString, reason);
    QVERIFY(openBooksActingOnTheWait([&](ProgressWindow& window) {
        if (action == u"Cancelar") {
            QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        } else if (action == u"close") {
            window.close();
        } else {
#ifndef Q_OS_WIN
            if (action == u"STOP")
                ::kill(pid_t(booksReader()), SIGSTOP);
#endif
            if (action == u"end")
                QVERIFY(readerfixtures::endFromOutside(booksReader()));
            // The stopped reader is given up once it has been silent this long.
            jet::ReaderProcess::setSilenceLimit(std::chrono::milliseconds(300));
        }
    }));
    QCOMPARE(progressText_, QStringLiteral("Leyendo el catálogo de libros…\n0 de 66 fichas leídas"));
    if (reason.isEmpty()) {
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    } else {
        QCOMPARE(messages_.size(), 1);
        const core::Error told = reason == u"not answering" ? jet::ReaderProcess::notAnswering(database_)
                                                            : jet::ReaderProcess::interrupted(database_);
        QCOMPARE(messages_[0].text, readingMessage(told.message));
        QCOMPARE(messages_[0].title, QStringLiteral("VELK - Libros"));
    }
    // As before the step: the menu in front, the books screen not loaded, the program going on.
    QVERIFY(loaded(screens::kMenu));
    QVERIFY(ScreenRegistry::instance().find(screens::kMenu)->isVisible());
    QVERIFY(!loaded(screens::kBooks));
    QVERIFY(!loaded(screens::kLocationCodes));
    QVERIFY(booksReader() > 0);
    QVERIFY(processGone(booksReader()));
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
}

// A screen reader's "Press" clicks a button directly, past the events the wait drops. Pressing the
// periodicals square or "Terminar" while the books load does nothing, then or after.
void LongWaitsTest::screenReaderPressesDuringTheLoadAreDropped()
{
    QList<QAbstractButton*> pressed;
    QVERIFY(openBooksActingOnTheWait([&](ProgressWindow& window) {
        Screen* menu = ScreenRegistry::instance().find(screens::kMenu);
        for (const char* name : {"Command2", "Command3"}) {  // the periodicals square, "Terminar"
            auto* button = menu->control<QAbstractButton>(name);
            QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
            pressed << button;
        }
        // Cancelled once the presses have run their course (each button released again).
        auto* release = new QTimer(&window);
        connect(release, &QTimer::timeout, &window, [&pressed, &window] {
            if (std::none_of(pressed.begin(), pressed.end(), [](QAbstractButton* b) { return b->isDown(); }))
                window.cancelButton()->click();
        });
        release->start(10);
    }));
    drainEventQueue();  // anything kept for later would come now
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    QVERIFY(loaded(screens::kMenu));
    QVERIFY(!loaded(screens::kBooks));
    QVERIFY(!loaded(screens::kPeriodicals));
    QCOMPARE(ends_, 0);
}

QTEST_MAIN(LongWaitsTest)
#include "tst_long_waits.moc"
