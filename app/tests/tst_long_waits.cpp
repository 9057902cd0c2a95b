// The books screen loading while its reader is stopped, killed or cancelled in the middle of its
// stream: the wait shows its progress and ends within the reader's silence, "Cancelar" leaves the
// menu in front and nothing loaded, the message names the true cause, and what a screen reader
// presses meanwhile (another catalogue, "Terminar") is dropped.
//
// The reader of the books table is a stand-in that runs the real reader, passes on the first
// 4 KiB of its stream (the table's columns and none of its rows) and then waits, as a reader that
// is stopped or killed in the middle of a large catalogue; the other tables are read by the real
// reader itself.
#include "AppScreens.h"
#include "DataControl.h"
#include "Installation.h"
#include "MessageBox.h"
#include "ProgressWindow.h"
#include "ReaderProcess.h"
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
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>

using namespace forms;

namespace {

// $1 the reader, $2 the file where each run writes its table and process, $3 the file, $4 the table.
const QString kStandIn = QStringLiteral(
    "echo \"$4 $$\" >> \"$2\"\n"
    "if [ \"$4\" = Libros ]; then \"$1\" \"$3\" \"$4\" | head -c 4096; exec sleep 600; fi\n"
    "exec \"$1\" \"$3\" \"$4\"\n");

QString readingMessage(const QString& database, const QString& reason)
{
    return QStringLiteral("No se puede leer el catálogo de libros.\n\n") + reason.arg(QDir::toNativeSeparators(database));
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
    QString database_;
    QString runs_;
    int ends_ = 0;
    QList<Message> messages_;
    QString progressText_;
};

void LongWaitsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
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
    jet::ReaderProcess::setCommandForAll(QStringLiteral("/bin/sh"),
                                         {QStringLiteral("-c"), kStandIn, QStringLiteral("velk-lector"), jet::readerProgram(), runs_});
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
    QFile file(runs_);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Libros "))
            return line.mid(7).toLongLong();
    return 0;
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
    QTest::addColumn<QString>("message");  // empty: none
    QTest::newRow("reader stopped") << "STOP"
        << "El lector de bases de datos de Access dejó de responder mientras leía el archivo «%1» y se ha detenido. "
           "Puede volver a intentarlo.";
    QTest::newRow("reader killed") << "KILL"
        << "Se interrumpió la lectura del archivo «%1»: el lector de bases de datos de Access fue detenido antes de "
           "terminar, quizá por falta de memoria. Puede volver a intentarlo.";
    QTest::newRow("Cancelar") << "Cancelar" << "";
    QTest::newRow("the progress window closed") << "close" << "";
}

void LongWaitsTest::stoppedKilledOrCancelledReader()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    QVERIFY(openBooksActingOnTheWait([&](ProgressWindow& window) {
        if (action == u"Cancelar") {
            QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        } else if (action == u"close") {
            window.close();
        } else {
            ::kill(pid_t(booksReader()), action == u"STOP" ? SIGSTOP : SIGKILL);
            // The stopped reader is given up once it has been silent this long.
            jet::ReaderProcess::setSilenceLimit(std::chrono::milliseconds(300));
        }
    }));
    QCOMPARE(progressText_, QStringLiteral("Leyendo el catálogo de libros…\n0 de 66 fichas leídas"));
    if (message.isEmpty()) {
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    } else {
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, readingMessage(database_, message));
        QCOMPARE(messages_[0].title, QStringLiteral("VELK - Libros"));
    }
    // As before the step: the menu in front, the books screen not loaded, the program going on.
    QVERIFY(loaded(screens::kMenu));
    QVERIFY(ScreenRegistry::instance().find(screens::kMenu)->isVisible());
    QVERIFY(!loaded(screens::kBooks));
    QVERIFY(!loaded(screens::kLocationCodes));
    QVERIFY(::kill(pid_t(booksReader()), 0) != 0 && errno == ESRCH);  // the reader is gone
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
    QTest::qWait(50);  // anything kept for later would come now
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    QVERIFY(loaded(screens::kMenu));
    QVERIFY(!loaded(screens::kBooks));
    QVERIFY(!loaded(screens::kPeriodicals));
    QCOMPARE(ends_, 0);
}

QTEST_MAIN(LongWaitsTest)
#include "tst_long_waits.moc"
