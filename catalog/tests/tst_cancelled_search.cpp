// A search whose reading the reader cancels in its progress window, during either of its two
// refreshes (the whole table, then the selection): the screen is left as it was before the
// search began. Data1 shows the same records with the same one current, the criteria are as
// typed, the criteria panel stays, the report filter is the last search's, and nothing is said.
// What voice control writes into the list's search box meanwhile waits for the end of the wait.
#include "AppScreens.h"
#include "CatalogScreen.h"
#include "DataControl.h"
#include "Faults.h"
#include "Installation.h"
#include "MessageBox.h"
#include "ProgressWindow.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace forms;
using catalog::CatalogScreen;

namespace {

// A reading that lasts until it is cancelled (ten seconds at most, so that a failing test ends).
core::Result<jet::RecordSet> readUntilCancelled(const jet::ReadControl& reading)
{
    for (int i = 0; i < 10'000 && !reading.cancelled(); ++i)
        QThread::msleep(1);
    return jet::fault(jet::Fault::Cancelled, QStringLiteral("Se canceló la lectura."));
}

}  // namespace

class CancelledSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cancelledSearchLeavesTheScreenAsItWas_data();
    void cancelledSearchLeavesTheScreenAsItWas();
    void listSearchWrittenDuringAWaitWaitsForItsEnd();

private:
    void click(const QString& name) { screen_->control<QAbstractButton>(name)->click(); }
    // Opens the books screen on a copy of the sample and searches the authors for `author`.
    bool openAndSearch(const QString& copyName, const QString& author);
    // Runs a search whose reading lasts until `during` has run in its progress window and cancelled it.
    void searchCancelledAfter(const std::function<void()>& during);
    // Runs the search and, once its progress window shows, `during`, then "Cancelar".
    void searchAndCancel(const std::function<void()>& during);
    void criterion(const QString& check, const QString& input, const QString& text);

    QTemporaryDir dir_;
    CatalogScreen* screen_ = nullptr;
    QList<Message> messages_;
};

void CancelledSearchTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    app::prepareApplication(*qApp);
    QVERIFY(app::chooseInstallation(app::readCommandLine({QStringLiteral(VELK_SAMPLE_DIR)})).goOn);
    app::defineScreens();
    setMessageSink([this](const Message& m) { messages_.append(m); });
    ScreenRegistry::instance().setEndHandler([] {});
    data::DataControl::setProgressWindowDelay(std::chrono::milliseconds(0));
}

void CancelledSearchTest::cleanup()
{
    ScreenRegistry::instance().unloadAll();
    screen_ = nullptr;
    data::setDatabasePathForTests(QString());
}

void CancelledSearchTest::criterion(const QString& check, const QString& input, const QString& text)
{
    screen_->control<QCheckBox>(check)->setChecked(true);
    screen_->control<QLineEdit>(input)->setText(text);
}

void CancelledSearchTest::cancelledSearchLeavesTheScreenAsItWas_data()
{
    QTest::addColumn<int>("refresh");  // the refresh whose reading is cancelled: 1 the whole table, 2 the selection
    QTest::newRow("while the whole table is read") << 1;
    QTest::newRow("while the selection is made") << 2;
}

void CancelledSearchTest::cancelledSearchLeavesTheScreenAsItWas()
{
    QFETCH(int, refresh);
    const QString database = dir_.filePath(QStringLiteral("VELK-%1.mdb").arg(refresh));
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"), database));
    data::setDatabasePathForTests(database);
    screen_ = qobject_cast<CatalogScreen*>(showScreen(screens::kBooks));
    QVERIFY(screen_);
    auto* data1 = screen_->control<data::DataControl>("Data1");

    // A first search, then back to the criteria with the third record current and new criteria typed.
    criterion("Check1", "Text1", "a");
    click("Command4");
    QVERIFY(screen_->control("Frame2")->isVisibleTo(screen_));
    click("Command6");
    data1->moveTo(2);
    criterion("Check2", "Text2", "historia");
    const data::DataControl::Shown before = data1->shown();
    const QString filterBefore = screen_->lastSearchFilter();
    QVERIFY(before.set.recordCount() > 3);

    // The reading of the chosen refresh lasts until it is cancelled.
    std::atomic<int> refreshes{0};
    data1->setOpener([&](const QString& path, const QString& source, jet::ReadControl& reading) -> core::Result<jet::RecordSet> {
        if (++refreshes < refresh)
            return jet::openRecordSource(path, source, &reading);
        return readUntilCancelled(reading);
    });
    searchAndCancel([] {});

    QCOMPARE(refreshes.load(), refresh);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    QVERIFY(data1->recordSet().sharedTable() == before.set.sharedTable());
    QCOMPARE(data1->recordCount(), before.set.recordCount());
    QCOMPARE(data1->absolutePosition(), 2);
    QCOMPARE(data1->recordSource(), before.recordSource);
    QCOMPARE(screen_->control<QLabel>("Label2")->text(), QStringLiteral("3"));
    QCOMPARE(screen_->control<QLabel>("Label4")->text(), QString::number(before.set.recordCount()));
    QCOMPARE(screen_->lastSearchFilter(), filterBefore);
    QVERIFY(screen_->control<QCheckBox>("Check1")->isChecked());
    QCOMPARE(screen_->control<QLineEdit>("Text1")->text(), QStringLiteral("a"));
    QVERIFY(screen_->control<QCheckBox>("Check2")->isChecked());
    QCOMPARE(screen_->control<QLineEdit>("Text2")->text(), QStringLiteral("historia"));
    QVERIFY(screen_->control("Frame1")->isVisibleTo(screen_));
    QVERIFY(!screen_->control("Frame2")->isVisibleTo(screen_));
}

bool CancelledSearchTest::openAndSearch(const QString& copyName, const QString& author)
{
    const QString database = dir_.filePath(copyName);
    if (!QFile::copy(QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"), database))
        return false;
    data::setDatabasePathForTests(database);
    screen_ = qobject_cast<CatalogScreen*>(showScreen(screens::kBooks));
    if (!screen_)
        return false;
    criterion("Check1", "Text1", author);
    click("Command4");
    return screen_->control("Frame2")->isVisibleTo(screen_);
}

void CancelledSearchTest::searchCancelledAfter(const std::function<void()>& during)
{
    screen_->control<data::DataControl>("Data1")->setOpener(
        [](const QString&, const QString&, jet::ReadControl& reading) { return readUntilCancelled(reading); });
    searchAndCancel(during);
}

void CancelledSearchTest::searchAndCancel(const std::function<void()>& during)
{
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        if (auto* window = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget())) {
            look.stop();
            during();
            QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        }
    });
    look.start(10);
    click("Command4");
}

// Voice control or a screen reader writes into the list's search box past the events a wait
// drops: the list is narrowed once the wait is over, not in the middle of the search that waits.
void CancelledSearchTest::listSearchWrittenDuringAWaitWaitsForItsEnd()
{
    QVERIFY(openAndSearch(QStringLiteral("VELK-caja.mdb"), QStringLiteral("a")));
    auto* data1 = screen_->control<data::DataControl>("Data1");
    const int listed = data1->recordCount();
    auto* box = screen_->findChild<QLineEdit*>(QStringLiteral("BuscarEnTodo"));
    QVERIFY(box);
    click("Command6");  // back to the criteria

    int duringTheWait = -1;
    searchCancelledAfter([&] {
        QAccessible::queryAccessibleInterface(box)->editableTextInterface()->insertText(0, QStringLiteral("Madrid"));
        QCoreApplication::processEvents();
        duringTheWait = data1->recordCount();
    });
    QCOMPARE(box->text(), QStringLiteral("Madrid"));
    QCOMPARE(duringTheWait, listed);
    QTRY_VERIFY(data1->recordCount() != listed);
    QVERIFY(data1->recordCount() > 0);
}

QTEST_MAIN(CancelledSearchTest)
#include "tst_cancelled_search.moc"
