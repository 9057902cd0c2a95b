// The data control: opening, refreshing, moving, the repositioned signal, the navigation bar, the
// reader's clicks and accessibility presses while a refresh reads, and a reading that lasts
// followed in a progress window and cancelled there.
#include "DataControl.h"
#include "Faults.h"
#include "Installation.h"
#include "MemoryTables.h"
#include "NavigationButton.h"
#include "ProgressWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>

using namespace data;
using data::testing::MemoryDatabase;

// Each test builds its own control over db_, which initTestCase fills once.
class TestDataControl : public QObject {
    Q_OBJECT

    MemoryDatabase db_;

    // The control has no parent and reads from the in-memory database. Its fixed 80×41 size gives
    // navigationBarButtonsAndCaption a known width to check against.
    std::unique_ptr<DataControl> make(const QString& source)
    {
        auto dc = std::make_unique<DataControl>(QStringLiteral("Data1"), source, nullptr);
        dc->setOpener(db_.opener());
        dc->resize(80, 41);
        return dc;
    }

    // Applies moves written as letters (F first, P previous, N next, L last) or numbers (moveTo).
    static void apply(DataControl& dc, const QString& moves)
    {
        // Moves are separated by spaces. Anything that is not one of the four letters goes through
        // toInt, so "-3" asks for position -3 and any other text asks for 0.
        for (const QString& m : moves.split(u' ', Qt::SkipEmptyParts)) {
            if (m == u"F") dc.moveFirst();
            else if (m == u"P") dc.movePrevious();
            else if (m == u"N") dc.moveNext();
            else if (m == u"L") dc.moveLast();
            else dc.moveTo(m.toInt());
        }
    }

private slots:
    void initTestCase()
    {
        // The Spanish locale also gives the "12.288" thousands separator that
        // cancelledReadingChangesNothing waits for in the progress window.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));  // as the program runs
        // Libros has 5 records, Uno 1 and Vacía none. Record n has IdFicha n*10.
        db_.add(testing::booksTable(QStringLiteral("Libros"), 5));
        db_.add(testing::booksTable(QStringLiteral("Uno"), 1));
        db_.add(testing::booksTable(QStringLiteral("Vacía"), 0));
    }

    void readsTheInstallationDatabaseAndShowsItsName()
    {
        const auto dc = make(QStringLiteral("Libros"));
        // With no database name given, the control uses the installation's database, a file named
        // VELK.mdb. Its only label is the caption showing the control's name.
        QCOMPARE(dc->databaseName(), databasePath());
        QCOMPARE(QFileInfo(dc->databaseName()).fileName(), QStringLiteral("VELK.mdb"));
        QCOMPARE(dc->recordSource(), QStringLiteral("Libros"));
        QStringList captions;
        for (const QLabel* label : dc->findChildren<QLabel*>())
            captions.append(label->text());
        QCOMPARE(captions, QStringList{QStringLiteral("Data1")});
        dc->setDatabaseName(QStringLiteral("/tmp/otra.mdb"));
        QCOMPARE(dc->databaseName(), QStringLiteral("/tmp/otra.mdb"));
    }

    void openMakesFirstRecordCurrent()
    {
        const auto dc = make(QStringLiteral("Libros"));
        QSignalSpy reposition(dc.get(), &DataControl::repositioned);
        // Before the first refresh nothing is current, shown as -1.
        QCOMPARE(dc->absolutePosition(), -1);
        QVERIFY(dc->refresh());
        QCOMPARE(dc->recordCount(), 5);
        QCOMPARE(dc->absolutePosition(), 0);
        QCOMPARE(reposition.count(), 1);
        // The first record's IdFicha arrives as a 64-bit integer.
        QCOMPARE(dc->fieldValue(QStringLiteral("IdFicha")), QVariant(qint64(10)));
    }

    void emptyRefresh()
    {
        const auto dc = make(QStringLiteral("Libros"));
        QVERIFY(dc->refresh());
        dc->moveTo(3);
        QSignalSpy reposition(dc.get(), &DataControl::repositioned);
        QSignalSpy current(dc.get(), &DataControl::currentChanged);
        QSignalSpy replaced(dc.get(), &DataControl::recordSetChanged);
        dc->setRecordSource(QStringLiteral("Vacía"));
        QCOMPARE(dc->recordCount(), 5);  // takes effect at the refresh only
        QVERIFY(dc->refresh());
        QCOMPARE(dc->recordCount(), 0);
        QCOMPARE(dc->absolutePosition(), -1);
        QVERIFY(!dc->fieldValue(QStringLiteral("Título")).isValid());
        // Emptying the set sends no repositioned signal. It sends recordSetChanged once, and
        // currentChanged once with -1.
        QCOMPARE(reposition.count(), 0);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(current.count(), 1);
        QCOMPARE(current.at(0).at(0).toInt(), -1);
        // On an empty set every kind of move, moveTo included, leaves the position at -1 and sends
        // nothing.
        apply(*dc, QStringLiteral("F N P L 2"));
        QCOMPARE(dc->absolutePosition(), -1);
        QCOMPARE(reposition.count(), 0);
    }

    void oneRecordSetKeepsItsRecord_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::newRow("first") << "F";
        QTest::newRow("previous") << "P";
        QTest::newRow("next") << "N";
        QTest::newRow("last") << "L";
        QTest::newRow("all four") << "F P N L N N P";
    }

    // With one record, every move is either a no-op or a move to the current place, so none sends
    // repositioned.
    void oneRecordSetKeepsItsRecord()
    {
        QFETCH(QString, moves);
        const auto dc = make(QStringLiteral("Uno"));
        QVERIFY(dc->refresh());
        QSignalSpy reposition(dc.get(), &DataControl::repositioned);
        apply(*dc, moves);
        QCOMPARE(dc->recordCount(), 1);
        QCOMPARE(dc->absolutePosition(), 0);
        QCOMPARE(reposition.count(), 0);
    }

    // Each row gives the moves, the expected final position and the number of repositioned
    // signals. For example, "L P P" goes 4, 3, 2 with three signals, and "2 -3" goes to 2 and is
    // then clamped to 0, giving two signals.
    void movesStayInRange_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("repositions");
        QTest::newRow("previous on the first") << "P" << 0 << 0;
        QTest::newRow("first on the first") << "F" << 0 << 0;
        QTest::newRow("next") << "N" << 1 << 1;
        QTest::newRow("last") << "L" << 4 << 1;
        QTest::newRow("next on the last") << "L N N" << 4 << 1;
        QTest::newRow("last on the last") << "L L" << 4 << 1;
        QTest::newRow("back from the last") << "L P P" << 2 << 3;
        QTest::newRow("first from the middle") << "N N F" << 0 << 3;
        // moveTo past the end is clamped to the last record, 4, and counts as one move.
        QTest::newRow("to a place past the end") << "9" << 4 << 1;
        QTest::newRow("to a place before the start") << "2 -3" << 0 << 2;
        // The second moveTo(3) finds 3 already current, so it sends nothing.
        QTest::newRow("to the current place") << "3 3" << 3 << 1;
    }

    void movesStayInRange()
    {
        QFETCH(QString, moves);
        QFETCH(int, position);
        QFETCH(int, repositions);
        const auto dc = make(QStringLiteral("Libros"));
        QVERIFY(dc->refresh());
        QSignalSpy reposition(dc.get(), &DataControl::repositioned);
        apply(*dc, moves);
        QCOMPARE(dc->absolutePosition(), position);
        QCOMPARE(reposition.count(), repositions);
        // The field must match the position: position 4 shows IdFicha 50.
        QCOMPARE(dc->fieldValue(QStringLiteral("IdFicha")).toInt(), (position + 1) * 10);
    }

    // Refreshing with the same source returns to the first record. It sends repositioned even when
    // the first record was already current.
    void refreshWithUnchangedSourceReturnsToFirst()
    {
        const auto dc = make(QStringLiteral("Libros"));
        QVERIFY(dc->refresh());
        dc->moveTo(3);
        QSignalSpy reposition(dc.get(), &DataControl::repositioned);
        QVERIFY(dc->refresh());
        QCOMPARE(dc->recordCount(), 5);
        QCOMPARE(dc->absolutePosition(), 0);
        QCOMPARE(reposition.count(), 1);
        QVERIFY(dc->refresh());  // also when the first record was already current
        QCOMPARE(reposition.count(), 2);
    }

    void failedRefreshKeepsPreviousSet()
    {
        const auto dc = make(QStringLiteral("Libros"));
        QVERIFY(dc->refresh());
        dc->moveTo(2);
        QSignalSpy reposition(dc.get(), &DataControl::repositioned);
        QSignalSpy replaced(dc.get(), &DataControl::recordSetChanged);
        // No table or query by this name exists, so the refresh below fails.
        dc->setRecordSource(QStringLiteral("Select * from Nada"));
        const auto refreshed = dc->refresh();
        QVERIFY(!refreshed);
        // The error message names the source that failed.
        QVERIFY2(refreshed.error().message.contains(QStringLiteral("Select * from Nada")), qPrintable(refreshed.error().message));
        QCOMPARE(dc->recordCount(), 5);
        QCOMPARE(dc->absolutePosition(), 2);
        // After a failure the record source goes back to the one that last opened, and the set,
        // position and signals are left untouched.
        QCOMPARE(dc->recordSource(), QStringLiteral("Libros"));
        QCOMPARE(reposition.count(), 0);
        QCOMPARE(replaced.count(), 0);
    }

    // When the very first open fails, the control stays closed with no records and position -1.
    void failedOpenLeavesItClosed()
    {
        const auto dc = make(QStringLiteral("Nada"));
        QSignalSpy reposition(dc.get(), &DataControl::repositioned);
        const auto refreshed = dc->refresh();
        QVERIFY(!refreshed);
        QVERIFY(!refreshed.error().message.isEmpty());
        QVERIFY(!dc->isOpen());
        QCOMPARE(dc->recordCount(), 0);
        QCOMPARE(dc->absolutePosition(), -1);
        QCOMPARE(reposition.count(), 0);
    }

    void fieldValues_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << 1 << "Título" << QVariant(QStringLiteral("Título 2"));
        QTest::newRow("yes/no true") << 0 << "Firma" << QVariant(true);
        QTest::newRow("yes/no false") << 1 << "Firma" << QVariant(false);
        // Position 2 is record 3, whose Observaciones is empty. Like a field that does not exist,
        // it gives an invalid QVariant rather than an empty string.
        QTest::newRow("no value") << 2 << "Observaciones" << QVariant();
        QTest::newRow("no such field") << 0 << "Art de periódico" << QVariant();
    }

    void fieldValues()
    {
        QFETCH(int, position);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        const auto dc = make(QStringLiteral("Libros"));
        QVERIFY(dc->refresh());
        dc->moveTo(position);
        QCOMPARE(dc->fieldValue(field), value);
    }

    void navigationBarButtonsAndCaption()
    {
        const auto dc = make(QStringLiteral("Libros"));
        dc->show();
        QVERIFY(QTest::qWaitForWindowExposed(dc.get()));
        QVERIFY(dc->refresh());
        QList<NavigationButton*> buttons = dc->findChildren<NavigationButton*>();
        QCOMPARE(buttons.size(), 4);
        // Sorted by x because the checks below are about left-to-right order, and findChildren's
        // order is not tied to it.
        std::sort(buttons.begin(), buttons.end(),
                  [](auto* a, auto* b) { return a->geometry().x() < b->geometry().x(); });
        QCOMPARE(buttons[0]->move(), NavigationButton::First);
        QCOMPARE(buttons[1]->move(), NavigationButton::Previous);
        QCOMPARE(buttons[2]->move(), NavigationButton::Next);
        QCOMPARE(buttons[3]->move(), NavigationButton::Last);
        auto* caption = dc->findChild<QLabel*>();
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("Data1"));
        // The caption must sit between Previous and Next, and the last button must end inside the
        // control.
        QVERIFY(caption->geometry().left() >= buttons[1]->geometry().right());
        QVERIFY(caption->geometry().right() <= buttons[2]->geometry().left());
        QVERIFY(buttons[3]->geometry().right() <= dc->width() - 1);

        // Of the five clicks, only Last, Previous and First move: next on the last and previous on
        // the first change nothing, so three signals.
        QSignalSpy reposition(dc.get(), &DataControl::repositioned);
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        QCOMPARE(dc->absolutePosition(), 4);
        QTest::mouseClick(buttons[2], Qt::LeftButton);  // next on the last: no move
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QCOMPARE(dc->absolutePosition(), 3);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QCOMPARE(dc->absolutePosition(), 0);
        QTest::mouseClick(buttons[1], Qt::LeftButton);  // previous on the first: no move
        QCOMPARE(dc->absolutePosition(), 0);
        QCOMPARE(reposition.count(), 3);
    }

    void opensTheDatabaseFile()
    {
        // No opener is set, so refresh reads the sample database file named here. Siglas holds 16
        // rows and the first has Sigla "BN".
        DataControl dc(QStringLiteral("Data1"), QStringLiteral("Siglas"));
        dc.setDatabaseName(QStringLiteral(VELK_TESTDATA "/velk-sample.mdb"));
        QSignalSpy reposition(&dc, &DataControl::repositioned);
        auto refreshed = dc.refresh();
        QVERIFY2(refreshed, qPrintable(refreshed.error().message));
        QCOMPARE(dc.recordCount(), 16);
        QCOMPARE(dc.absolutePosition(), 0);
        QCOMPARE(dc.fieldValue(QStringLiteral("Sigla")).toString(), QStringLiteral("BN"));
        QCOMPARE(reposition.count(), 1);
        dc.setRecordSource(QStringLiteral("Select * from Siglas where Siglas.Sigla like 'B*'"));
        refreshed = dc.refresh();
        QVERIFY2(refreshed, qPrintable(refreshed.error().message));
        // A pattern query must return some rows but not all 16.
        QVERIFY(dc.recordCount() > 1 && dc.recordCount() < 16);
        QCOMPARE(reposition.count(), 2);
        dc.setRecordSource(QStringLiteral("Select * from Siglas where Siglas.Sigla = 'ZZZ'"));
        refreshed = dc.refresh();
        QVERIFY2(refreshed, qPrintable(refreshed.error().message));
        QCOMPARE(dc.recordCount(), 0);
        QCOMPARE(dc.absolutePosition(), -1);
        // A query matching nothing gives an empty set and no further repositioned signal.
        QCOMPARE(reposition.count(), 2);
    }

    // The record source is read off the GUI thread; the reader's clicks made meanwhile (on a button
    // whose handler refreshes, on the navigation bar) start nothing, then or afterwards.
    void clicksDuringARefreshStartNothing()
    {
        QWidget window;
        auto* dc = new DataControl(QStringLiteral("Data1"), QStringLiteral("Libros"), &window);
        dc->setGeometry(0, 0, 80, 41);
        auto* search = new QPushButton(QStringLiteral("Realizar consulta"), &window);
        search->setGeometry(0, 50, 120, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // These are atomics because the opener runs on another thread, which offGuiThread
        // confirms.
        std::atomic<int> opened{0};
        std::atomic<bool> clicked{false};
        std::atomic<bool> offGuiThread{false};
        QThread* const guiThread = QThread::currentThread();
        dc->setOpener([&, opener = db_.opener()](const QString& path, const QString& source, jet::ReadControl& reading) {
            ++opened;
            offGuiThread = QThread::currentThread() != guiThread;
            // The opener waits up to 5000 × 1 ms for the clicks, so the reading is still under way
            // when the single-shot timer fires.
            for (int i = 0; i < 5000 && !clicked; ++i)  // until the clicks below have been made
                QThread::msleep(1);
            return opener(path, source, reading);
        });
        int searches = 0;
        // A second refresh started from this handler would call the opener again and make opened
        // 2.
        connect(search, &QPushButton::clicked, dc, [&] {
            ++searches;
            [[maybe_unused]] const auto refreshed = dc->refresh();
        });
        const QList<NavigationButton*> bar = dc->findChildren<NavigationButton*>();
        QCOMPARE(bar.size(), 4);
        QTimer::singleShot(0, [&] {  // runs while the first refresh reads
            QTest::mouseClick(search, Qt::LeftButton);
            QTest::mouseClick(bar[3], Qt::LeftButton);  // last record
            clicked = true;
        });

        // click() calls the handler directly and starts the one refresh that is allowed. The
        // timer's clicks are real mouse events during that refresh.
        search->click();
        // Gives any event queued during the refresh time to run, so a late search or move would
        // show up in the checks below.
        QTest::qWait(50);
        QVERIFY(clicked);
        QVERIFY(offGuiThread);
        // One search, one opening and position 0 together show that neither the second search
        // click nor the Last click ran, during the reading or after it.
        QCOMPARE(searches, 1);
        QCOMPARE(opened.load(), 1);
        QCOMPARE(dc->recordCount(), 5);
        QCOMPARE(dc->absolutePosition(), 0);
    }

    // A screen reader's "Press" on the navigation bar clicks the button directly, past the events
    // the wait drops: the move does not happen in the middle of the refresh, nor after it.
    void accessibilityPressDuringARefreshMovesNothing()
    {
        QWidget window;
        auto* dc = new DataControl(QStringLiteral("Data1"), QStringLiteral("Libros"), &window);
        dc->setGeometry(0, 0, 80, 41);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        dc->setOpener(db_.opener());
        QVERIFY(dc->refresh());
        // The fourth navigation button; the final press below must move to record 4, the last.
        QAccessibleInterface* last = QAccessible::queryAccessibleInterface(dc->findChildren<NavigationButton*>().at(3));
        QVERIFY(last && last->actionInterface());

        std::atomic<bool> pressed{false};
        // The second refresh waits until the press has run.
        dc->setOpener([&, opener = db_.opener()](const QString& path, const QString& source, jet::ReadControl& reading) {
            for (int i = 0; i < 5000 && !pressed; ++i)  // until the press has run its course
                QThread::msleep(1);
            return opener(path, source, reading);
        });
        QTimer press;
        bool asked = false;
        // Every 5 ms: the first tick presses once. Each tick then releases the opener as soon as
        // the button is no longer shown down.
        connect(&press, &QTimer::timeout, this, [&] {
            if (!asked)
                last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            asked = true;
            if (!qobject_cast<QAbstractButton*>(last->object())->isDown())
                pressed = true;
        });
        press.start(5);
        QVERIFY(dc->refresh());
        press.stop();
        QTest::qWait(50);
        QVERIFY(pressed);
        // Still on the first record, so the press made during the refresh was dropped, not
        // delayed.
        QCOMPARE(dc->absolutePosition(), 0);

        last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());  // outside a wait it moves
        // QTRY_COMPARE allows for the move arriving after the press returns.
        QTRY_COMPARE(dc->absolutePosition(), 4);
    }

    // A reading that lasts shows a progress window with the rows come so far; "Cancelar", or
    // closing the window, stops the reading and leaves the control showing what it showed.
    void cancelledReadingChangesNothing_data()
    {
        QTest::addColumn<bool>("closeTheWindow");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("the window closed") << true;
    }
    void cancelledReadingChangesNothing()
    {
        QFETCH(bool, closeTheWindow);
        const auto dc = make(QStringLiteral("Libros"));
        QVERIFY(dc->refresh());
        dc->moveTo(2);
        // The opener reports 50,000 rows announced and 12,288 arrived, then waits up to 10 seconds
        // for a cancel. It returns a Cancelled fault.
        dc->setOpener([](const QString& path, const QString&, jet::ReadControl& reading) -> core::Result<jet::RecordSet> {
            reading.announce(50'000);
            reading.rowsCame(12'288);
            for (int i = 0; i < 10'000 && !reading.cancelled(); ++i)  // a test that fails ends all the same
                QThread::msleep(1);
            return jet::fault(jet::Fault::Cancelled, QStringLiteral("Se canceló la lectura del archivo «%1».").arg(path));
        });
        // A zero delay makes the progress window appear at once. The delay is set to 1000 ms after
        // the refresh so the zero value is not left in place for later tests.
        DataControl::setProgressWindowDelay(std::chrono::milliseconds(0));
        QString shownText;
        QTimer look;
        // Polls every 10 ms for the modal progress window until its label shows 12.288 arrived
        // rows. It then keeps the text and closes the window or clicks Cancelar.
        connect(&look, &QTimer::timeout, this, [&] {
            auto* window = qobject_cast<forms::ProgressWindow*>(QApplication::activeModalWidget());
            if (!window || !window->findChild<QLabel*>()->text().contains(u"12.288"))
                return;
            look.stop();
            shownText = window->findChild<QLabel*>()->text();
            if (closeTheWindow)
                window->close();
            else
                QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        });
        look.start(10);
        dc->setRecordSource(QStringLiteral("Select * from Libros where Libros.Título like '*1*'"));
        // The spy is created after setRecordSource, so only a set replaced by the cancelled
        // refresh would count.
        QSignalSpy changes(dc.get(), &DataControl::recordSetChanged);
        const auto refreshed = dc->refresh();
        DataControl::setProgressWindowDelay(std::chrono::milliseconds(1000));

        QCOMPARE(shownText, QStringLiteral("Leyendo el catálogo de libros…\n12.288 de 50.000 fichas leídas"));
        QVERIFY(!refreshed);
        QCOMPARE(jet::faultOf(refreshed.error()), jet::Fault::Cancelled);
        QCOMPARE(changes.count(), 0);
        // Cancelling works like a failed refresh: the old five records, position 2 and source
        // Libros remain.
        QCOMPARE(dc->recordCount(), 5);
        QCOMPARE(dc->absolutePosition(), 2);
        QCOMPARE(dc->recordSource(), QStringLiteral("Libros"));
    }

    void missingFileIsAnError()
    {
        DataControl dc(QStringLiteral("Data1"), QStringLiteral("Siglas"));
        dc.setDatabaseName(QStringLiteral("/no/existe/VELK.mdb"));
        const auto refreshed = dc.refresh();
        QVERIFY(!refreshed);
        // The message names the missing file in native separators.
        QCOMPARE(refreshed.error().message, QStringLiteral("No se encuentra el archivo «%1».").arg(QDir::toNativeSeparators(QStringLiteral("/no/existe/VELK.mdb"))));
        QCOMPARE(dc.absolutePosition(), -1);
    }
};

QTEST_MAIN(TestDataControl)
#include "tst_datacontrol.moc"
