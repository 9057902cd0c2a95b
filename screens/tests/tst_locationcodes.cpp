// The location-code window: a layout that holds together, the codes of Siglas in file order,
// reopening on the first code after "Cerrar", an empty table, focus and Tab, and a database that
// cannot be read.
#include "LocationCodesScreen.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "GridView.h"
#include "Installation.h"
#include "MessageBox.h"
#include "RecordSelector.h"
#include "RecordSetModel.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QDir>
#include <QTest>

using namespace forms;

namespace {
// Two fixtures: the sample database, whose Siglas table holds the sixteen codes below, and one
// whose Siglas table has no rows.
const QString kSample = QStringLiteral(VELK_TESTDATA "/velk-sample.mdb");
const QString kEmpty = QStringLiteral(VELK_TESTDATA "/velk-empty.mdb");

// The codes of Siglas in file order; index 6, BnF, is checked with its long name, and index 9, BP,
// is where nine moves from the first code land.
const QStringList kCodes{"BN", "AGN", "BNE", "BC", "PALAU", "MEDINA", "BnF", "BL",
                         "LC", "BP", "BPEJ", "BLAF", "FR", "COLMEX", "BMNAH", "CONDUMEX"};

data::DataGrid* gridOf(Screen* s) { return s->control<data::DataGrid>("DBGrid1"); }
data::DataControl* data1Of(Screen* s) { return s->control<data::DataControl>("Data1"); }
QPushButton* cerrarOf(Screen* s) { return s->control<QPushButton>("Command1"); }

// Delivers pending deferred deletions and then other pending events, so widgets an unload queued
// for deletion are gone before a test shows the screen again.
void flushUnloads()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
}  // namespace

class TestLocationCodes : public QObject {
    Q_OBJECT

    QList<Message> messages_;

private slots:
    void initTestCase()
    {
        // Every message the program would show is collected here so tests can count them; init
        // empties the list before each test.
        setMessageSink([this](const Message& m) { messages_.append(m); });
        ScreenRegistry::instance().define(screens::kLocationCodes, &screens::LocationCodesScreen::create);
        ScreenRegistry::instance().setEndHandler([] {});
    }

    void init()
    {
        messages_.clear();
        // Each test starts on the sample database; emptyTable and unreadableDatabase switch to
        // their own file.
        data::setDatabasePathForTests(kSample);
    }

    void cleanup()
    {
        // Runs after every test, failed ones included, so no screen stays loaded into the next
        // test.
        ScreenRegistry::instance().unloadAll();
        flushUnloads();
    }

    void layoutHoldsTogether()
    {
        Screen* s = loadScreen(screens::kLocationCodes);
        QVERIFY(s);
        QVERIFY(!s->isVisible());  // loaded hidden
        QWidget* frame = s->control("Frame1");
        QCOMPARE(frame->parentWidget(), s);
        QVERIFY(s->rect().contains(frame->geometry()));
        for (QWidget* w : {static_cast<QWidget*>(gridOf(s)), static_cast<QWidget*>(data1Of(s)),
                           static_cast<QWidget*>(cerrarOf(s))}) {
            QCOMPARE(w->parentWidget(), frame);
            QVERIFY2(frame->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        // The navigation bar sits under the grid and beside the button; the bar and the button end
        // on one line, and the grid and the button end at one edge.
        QVERIFY(data1Of(s)->geometry().top() > gridOf(s)->geometry().bottom());
        // In twips, Data1 ends at 2400 + 615 = 3015 and Command1 at 2520 + 495 = 3015, while the
        // grid ends at 240 + 2055 = 2295, above Data1's top at 2400.
        QCOMPARE(data1Of(s)->geometry().bottom(), cerrarOf(s)->geometry().bottom());
        // Right edges: the grid at 120 + 7095 = 7215 twips and Command1 at 5760 + 1455 = 7215.
        QCOMPARE(gridOf(s)->geometry().right(), cerrarOf(s)->geometry().right());

        QVERIFY(!data1Of(s)->isHidden());
        // The table gives Data1 no caption, so the label shows the control's own name.
        QCOMPARE(data1Of(s)->findChild<QLabel*>()->text(), QStringLiteral("Data1"));
        QCOMPARE(data1Of(s)->recordSource(), QStringLiteral("Siglas"));
        QCOMPARE(cerrarOf(s)->text(), QStringLiteral("Cerrar"));
    }

    void gridColumns()
    {
        Screen* s = loadScreen(screens::kLocationCodes);
        QVERIFY(s);
        data::DataGrid* grid = gridOf(s);
        QVERIFY(grid->captionBar()->isHidden());
        QCOMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sigla"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre largo"));
        // The widths set in setUpGrid are 1860 twips for Sigla and 4995 for Nombre largo.
        QVERIFY(grid->view()->columnWidth(1) > grid->view()->columnWidth(0));  // names are longer than codes
    }

    void listsEveryCodeInFileOrder()
    {
        Screen* s = showScreen(screens::kLocationCodes);
        QVERIFY(s);
        data::DataGrid* grid = gridOf(s);
        QCOMPARE(grid->model()->rowCount(), kCodes.size());
        for (int row = 0; row < kCodes.size(); ++row)
            QCOMPARE(grid->model()->data(grid->model()->index(row, 0)).toString(), kCodes[row]);
        // Row 6 pairs BnF with its long name, checking the second column against the first.
        QCOMPARE(grid->model()->data(grid->model()->index(6, 1)).toString(),
                 QStringLiteral("Bibliothèque nationale de France"));
        QCOMPARE(data1Of(s)->absolutePosition(), 0);
        QCOMPARE(grid->currentRow(), 0);
        // More codes than the grid shows: a vertical scroll bar, and the last row reachable.
        QTRY_VERIFY(grid->view()->verticalScrollBar()->isVisible());
        // Sixteen rows do not fit in the grid's 2055-twip height, so row 15, the last one, has to
        // be scrolled into view by moveLast.
        data1Of(s)->moveLast();
        QCOMPARE(grid->currentRow(), 15);
        QVERIFY(grid->view()->viewport()->rect().intersects(
            grid->view()->visualRect(grid->model()->index(15, 0))));
    }

    void reopensOnTheFirstCode()
    {
        Screen* s = showScreen(screens::kLocationCodes);
        QVERIFY(s);
        // From position 0, nine moves reach index 9.
        for (int i = 0; i < 9; ++i)
            data1Of(s)->moveNext();
        QCOMPARE(data1Of(s)->fieldValue("Sigla").toString(), QStringLiteral("BP"));  // the tenth code
        QCOMPARE(gridOf(s)->currentRow(), 9);
        QTest::mouseClick(cerrarOf(s), Qt::LeftButton);
        QVERIFY(!ScreenRegistry::instance().isLoaded(screens::kLocationCodes));
        // Cerrar unloads the screen at once, as isLoaded shows; its widgets are destroyed only
        // once the deferred deletions are flushed, and the flush comes before the screen is shown
        // again.
        flushUnloads();
        Screen* again = showScreen(screens::kLocationCodes);
        QVERIFY(again);
        QCOMPARE(data1Of(again)->absolutePosition(), 0);
        QCOMPARE(data1Of(again)->fieldValue("Sigla").toString(), QStringLiteral("BN"));
        QCOMPARE(gridOf(again)->currentRow(), 0);
    }

    void closeButtonUnloadsLikeCerrar()
    {
        Screen* s = showScreen(screens::kLocationCodes);
        QVERIFY(s);
        // Closing the window from its title bar has to unload the screen just as Cerrar does.
        s->close();
        QVERIFY(!ScreenRegistry::instance().isLoaded(screens::kLocationCodes));
    }

    void emptyTable()
    {
        data::setDatabasePathForTests(kEmpty);
        Screen* s = showScreen(screens::kLocationCodes);
        QVERIFY(s);
        // An empty table is not an error, so no message is shown.
        QVERIFY(messages_.isEmpty());
        QCOMPARE(gridOf(s)->model()->rowCount(), 0);
        QCOMPARE(data1Of(s)->recordCount(), 0);
        // With no records, both the position and the current row are -1, not 0.
        QCOMPARE(data1Of(s)->absolutePosition(), -1);
        QCOMPARE(gridOf(s)->currentRow(), -1);
        QTest::mouseClick(cerrarOf(s), Qt::LeftButton);
        QVERIFY(!ScreenRegistry::instance().isLoaded(screens::kLocationCodes));
    }

    void focusStartsOnTheGridAndTabGoesToCerrar()
    {
        Screen* s = showScreen(screens::kLocationCodes);
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        QCOMPARE(QApplication::focusWidget(), gridOf(s)->view());
        QTest::keyClick(gridOf(s)->view(), Qt::Key_Down);  // arrows are off in this grid
        // Arrows are turned off through settings.allowArrows, so the record stays at 0.
        QCOMPARE(data1Of(s)->absolutePosition(), 0);
        // Tab goes from the grid, tab 1, to Cerrar, tab 2; Data1's spec sets no tab index.
        QTest::keyClick(gridOf(s)->view(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cerrarOf(s));
    }

    void unreadableDatabase()
    {
        const QString missing = QStringLiteral("/no/existe/VELK.mdb");
        data::setDatabasePathForTests(missing);
        // With the file missing, create yields null, so loadScreen returns null, nothing stays
        // registered, and exactly one message names the path in native separators.
        QVERIFY(!loadScreen(screens::kLocationCodes));
        QVERIFY(!ScreenRegistry::instance().isLoaded(screens::kLocationCodes));
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.first().text.contains(QDir::toNativeSeparators(missing)), qPrintable(messages_.first().text));
    }
};

QTEST_MAIN(TestLocationCodes)
#include "tst_locationcodes.moc"
