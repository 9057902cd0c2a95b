// Bound views built from a layout table: labels, text boxes, check boxes, the grid and the lookup
// combo follow their data controls, show nothing without a current record or field, and refuse
// changes.
#include "BoundViews.h"
#include "DataControl.h"
#include "DataControls.h"
#include "Faults.h"
#include "DataGrid.h"
#include "GridView.h"
#include "LookupCombo.h"
#include "MemoryTables.h"
#include "RecordSetModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QDir>
#include <QTest>

using namespace data;
using namespace forms;
using data::testing::MemoryDatabase;

namespace {

// Data1 reads Libros and Data2 reads CatLib_Lugares. Data1 comes before Data2 in the table, and
// openAllNamesTheFailingSource expects Data1 to be open already when Data2 fails, so entry order
// sets opening order. Label30 is bound to "Art de periódico", which the books table lacks:
// fieldValue gives an invalid value for it, so the label is expected to stay empty on every
// record. Text1 and Text4 both show Título, one as a line edit and one as a multi-line box.
Layout sheetLayout()
{
    return {
        frame(QStringLiteral("Frame2")).at(0, 0).size(9000, 6000),
        grid(QStringLiteral("DBGrid1"), QStringLiteral("Data1")).in(QStringLiteral("Frame2")).at(120, 120).size(8000, 2400).tab(0),
        label(QStringLiteral("Label6")).in(QStringLiteral("Frame2")).at(120, 2600).size(2000, 255).bind(QStringLiteral("Data1"), QStringLiteral("IdFicha")),
        textBox(QStringLiteral("Text1")).in(QStringLiteral("Frame2")).at(120, 2900).size(4000, 300).lockedBox().tab(1).bind(QStringLiteral("Data1"), QStringLiteral("Título")),
        textBox(QStringLiteral("Text3")).in(QStringLiteral("Frame2")).at(120, 3300).size(4000, 900).multi().tab(2).bind(QStringLiteral("Data1"), QStringLiteral("Observaciones")),
        textBox(QStringLiteral("Text4")).in(QStringLiteral("Frame2")).at(4200, 3300).size(4000, 900).multi().lockedBox().tab(3).bind(QStringLiteral("Data1"), QStringLiteral("Título")),
        checkBox(QStringLiteral("Check1"), QStringLiteral("Firma")).in(QStringLiteral("Frame2")).at(120, 4300).size(1500, 255).disabled().bind(QStringLiteral("Data1"), QStringLiteral("Firma")),
        label(QStringLiteral("Label30")).in(QStringLiteral("Frame2")).at(120, 4600).size(2000, 255).bind(QStringLiteral("Data1"), QStringLiteral("Art de periódico")),
        lookupCombo(QStringLiteral("DBCombo1"), QStringLiteral("Data2"), QStringLiteral("Lugar")).in(QStringLiteral("Frame2")).at(120, 5000).size(3000, 315).tab(4),
        dataControl(QStringLiteral("Data1"), QStringLiteral("Libros")).in(QStringLiteral("Frame2")).at(120, 5400).size(1260, 510),
        dataControl(QStringLiteral("Data2"), QStringLiteral("CatLib_Lugares")).hidden(),
    };
}

// A window built from sheetLayout whose views are bound but not opened. A test must call openAll
// before any view shows a record.
struct Sheet {
    QWidget window;
    // Each Sheet gets its own layout from sheetLayout(), so tests share no widgets and only db_ is
    // common to them.
    Layout layout = sheetLayout();
    // Maps the names used in the layout to the widgets that build created, and is what openAll and
    // bindViews work on.
    Controls controls;

    explicit Sheet(const MemoryDatabase& db)
    {
        // The window takes the frame's size from the layout, converted with forms::pixels like
        // every other layout size.
        window.resize(forms::pixels(9000), forms::pixels(6000));
        build(&window, layout, controls, &makeControl);
        // Column 1 is Título; the click test aims at a cell in that column.
        grid()->setColumns({{QStringLiteral("IdFicha"), QStringLiteral("IdFicha"), {}, 1050},
                            {QStringLiteral("Título"), QStringLiteral("Título"), {}, 4995}});
        // Every data control, the hidden Data2 included, reads from the in-memory database instead
        // of a file. This has to happen before openAll.
        for (DataControl* dc : window.findChildren<DataControl*>())
            dc->setOpener(db.opener());
        // Bound last, once every widget exists, so each view finds the data control it names.
        bindViews(layout, controls);
    }

    // The accessors look widgets up by the names written in sheetLayout, with the type that build
    // is expected to have created for each.
    DataControl* data1() const { return controls.get<DataControl>(QStringLiteral("Data1")); }
    DataControl* data2() const { return controls.get<DataControl>(QStringLiteral("Data2")); }
    DataGrid* grid() const { return controls.get<DataGrid>(QStringLiteral("DBGrid1")); }
    LookupCombo* combo() const { return controls.get<LookupCombo>(QStringLiteral("DBCombo1")); }
    QString label(const char* name) const { return controls.get<QLabel>(QLatin1String(name))->text(); }
    QLineEdit* line() const { return controls.get<QLineEdit>(QStringLiteral("Text1")); }
    QPlainTextEdit* box(const char* name) const { return controls.get<QPlainTextEdit>(QLatin1String(name)); }
    QCheckBox* check() const { return controls.get<QCheckBox>(QStringLiteral("Check1")); }

    // Key and mouse tests need an active window to receive input. Returns false if the window
    // never becomes active.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // The bound views that do not show the record with this IdFicha/10 (1-based); none when all do.
    QStringList viewsNotShowingRecord(int n) const
    {
        // Record n (1-based) of booksTable is expected to hold IdFicha n*10, Título "Título n",
        // Observaciones "Obs n" or nothing when n is a multiple of 3, and Firma true when n is
        // odd.
        QStringList wrong;
        if (label("Label6") != QString::number(n * 10))
            wrong << QStringLiteral("Label6");
        if (line()->text() != QStringLiteral("Título %1").arg(n))
            wrong << QStringLiteral("Text1");
        // For n = 3 the box must be empty; for n = 5 it must read "Obs 5".
        if (box("Text3")->toPlainText() != (n % 3 == 0 ? QString() : QStringLiteral("Obs %1").arg(n)))
            wrong << QStringLiteral("Text3");
        if (box("Text4")->toPlainText() != QStringLiteral("Título %1").arg(n))
            wrong << QStringLiteral("Text4");
        if (check()->isChecked() != (n % 2 == 1))
            wrong << QStringLiteral("Check1");
        // Label30's field does not exist, so the label stays empty whatever record is current.
        if (!label("Label30").isEmpty())
            wrong << QStringLiteral("Label30");
        // The grid's rows are 0-based: record 12 is row 11.
        if (grid()->currentRow() != n - 1)
            wrong << QStringLiteral("DBGrid1");
        // Returns names rather than a bool, so a failing QCOMPARE shows which views lag behind the
        // data control.
        return wrong;
    }
};

}  // namespace

class TestBoundViews : public QObject {
    Q_OBJECT

    MemoryDatabase db_;

private slots:
    // Filled once; every test then builds its own Sheet over these tables.
    void initTestCase()
    {
        // Libros has 12 records, and Vacía has none for the emptying test. CatLib_Lugares holds
        // four places in the order the combo must list them.
        db_.add(testing::booksTable(QStringLiteral("Libros"), 12));
        db_.add(testing::booksTable(QStringLiteral("Vacía"), 0));
        db_.add(testing::makeTable(QStringLiteral("CatLib_Lugares"),
                                   {{QStringLiteral("Id"), jet::ColumnType::Integer}, {QStringLiteral("Lugar")}},
                                   {{1, QStringLiteral("México")}, {2, QStringLiteral("Madrid")},
                                    {3, QStringLiteral("París")}, {4, QStringLiteral("Lima")}}));
    }

    // Without openAll no data control has a record set, so every view is blank and the combo holds
    // no items.
    void viewsShowNothingBeforeOpening()
    {
        Sheet s(db_);
        QCOMPARE(s.label("Label6"), QString());
        QCOMPARE(s.line()->text(), QString());
        QCOMPARE(s.combo()->count(), 0);
        QVERIFY(!s.check()->isChecked());
    }

    void viewsFollowEveryMove_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("record");
        QTest::newRow("opened") << "open" << 1;
        QTest::newRow("next") << "next" << 2;
        QTest::newRow("last") << "last" << 12;
        QTest::newRow("fifth row clicked") << "click" << 5;
        // moveTo(7) then refresh: the refresh returns to the first record, so record 1 is
        // expected.
        QTest::newRow("refresh after a move") << "refresh" << 1;
    }

    void viewsFollowEveryMove()
    {
        QFETCH(QString, how);
        QFETCH(int, record);
        Sheet s(db_);
        QVERIFY(s.show());
        const core::Result<void> opened = openAll(s.controls);
        QVERIFY2(opened, qPrintable(opened.error().message));
        // The spy is created after openAll, so the repositioning done by opening is not counted;
        // that is why the "open" row expects 0.
        QSignalSpy reposition(s.data1(), &DataControl::repositioned);
        if (how == u"next") {
            s.data1()->moveNext();
        } else if (how == u"last") {
            s.data1()->moveLast();
        } else if (how == u"click") {
            // Model row 4, column 1 is the fifth record's Título cell. Clicking its centre must
            // move Data1 to position 4, which is record 5.
            const QRect row = s.grid()->view()->visualRect(s.grid()->model()->index(4, 1));
            QTest::mouseClick(s.grid()->view()->viewport(), Qt::LeftButton, {}, row.center());
            QCOMPARE(s.data1()->absolutePosition(), 4);
        } else if (how == u"refresh") {
            s.data1()->moveTo(7);
            QVERIFY(s.data1()->refresh());
        }
        QCOMPARE(s.viewsNotShowingRecord(record), QStringList());
        // Expected signal counts: open gives 0, and refresh gives 2 (one for moveTo(7), one for
        // returning to the first record). Every other row gives 1.
        QCOMPARE(reposition.count(), how == u"open" ? 0 : how == u"refresh" ? 2 : 1);
    }

    void viewsFollowWhileHidden()
    {
        Sheet s(db_);
        // The frame holding every view is hidden and the window is never shown; the views must
        // still follow Data1.
        s.controls.widget(QStringLiteral("Frame2"))->hide();
        QVERIFY(openAll(&s.window));
        s.data1()->moveTo(8);
        // Position 8 is the ninth record (IdFicha 90).
        QCOMPARE(s.viewsNotShowingRecord(9), QStringList());
    }

    void emptyRefreshEmptiesEveryView()
    {
        Sheet s(db_);
        QVERIFY(openAll(s.controls));
        s.data1()->moveTo(0);  // an odd record: the check box is ticked
        QVERIFY(s.check()->isChecked());
        // The new source takes effect only at the refresh below.
        s.data1()->setRecordSource(QStringLiteral("Vacía"));
        QVERIFY(s.data1()->refresh());
        QCOMPARE(s.label("Label6"), QString());
        QCOMPARE(s.line()->text(), QString());
        QCOMPARE(s.box("Text3")->toPlainText(), QString());
        QCOMPARE(s.box("Text4")->toPlainText(), QString());
        QVERIFY(!s.check()->isChecked());
        QCOMPARE(s.grid()->model()->rowCount(), 0);
        QCOMPARE(s.combo()->count(), 4);  // its own data control is untouched
    }

    // Text1 is a QLineEdit and Text4 a QPlainTextEdit, both marked lockedBox. Neither typing nor
    // Backspace may change "Título 1".
    void lockedBoxesRefuseTyping()
    {
        Sheet s(db_);
        QVERIFY(s.show());
        QVERIFY(openAll(s.controls));
        s.line()->setFocus();
        QTest::keyClicks(s.line(), QStringLiteral("xyz"));
        QTest::keyClick(s.line(), Qt::Key_Backspace);
        QCOMPARE(s.line()->text(), QStringLiteral("Título 1"));
        s.box("Text4")->setFocus();
        QTest::keyClicks(s.box("Text4"), QStringLiteral("xyz"));
        QCOMPARE(s.box("Text4")->toPlainText(), QStringLiteral("Título 1"));
    }

    // Text3 is not locked, so typing changes the widget but not the field. Moving away and back
    // shows the field's value again, and the typed "nota" is gone.
    void unlockedBoxTextIsReplacedAtTheNextRecord()
    {
        Sheet s(db_);
        QVERIFY(s.show());
        QVERIFY(openAll(s.controls));
        QPlainTextEdit* preview = s.box("Text3");
        QVERIFY(!preview->isReadOnly());
        preview->setFocus();
        QTest::keyClicks(preview, QStringLiteral("nota"));
        QVERIFY(preview->toPlainText().contains(QStringLiteral("nota")));
        QCOMPARE(s.data1()->fieldValue(QStringLiteral("Observaciones")).toString(), QStringLiteral("Obs 1"));
        s.data1()->moveNext();
        QCOMPARE(preview->toPlainText(), QStringLiteral("Obs 2"));
        s.data1()->movePrevious();
        QCOMPARE(preview->toPlainText(), QStringLiteral("Obs 1"));
    }

    // Check1 is disabled. Record 1 is odd, so the box starts ticked; a click and Space leave it
    // ticked, and record 2 clears it.
    void checkBoxRefusesClicksAndKeys()
    {
        Sheet s(db_);
        QVERIFY(s.show());
        QVERIFY(openAll(s.controls));
        QCheckBox* box = s.check();
        QVERIFY(!box->isEnabled());
        QVERIFY(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        s.data1()->moveNext();
        QVERIFY(!box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
    }

    void lookupComboListsItsRowSource()
    {
        Sheet s(db_);
        // Data2 is hidden yet openAll still opens it, as the combo's four items show.
        QVERIFY(s.data2()->isHidden());
        QVERIFY(openAll(s.controls));
        LookupCombo* combo = s.combo();
        const QStringList expected{QStringLiteral("México"), QStringLiteral("Madrid"), QStringLiteral("París"),
                                   QStringLiteral("Lima")};
        QCOMPARE(combo->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(combo->itemText(i), expected[i]);
        QCOMPARE(combo->text(), QString());  // starts empty
        QVERIFY(combo->isEditable());
    }

    // Clearing the text or typing a new place changes only the shown text. The item list stays the
    // four rows of CatLib_Lugares, also after Data2 is refreshed.
    void lookupComboKeepsItsListWhenCleared()
    {
        Sheet s(db_);
        QVERIFY(s.show());
        QVERIFY(openAll(s.controls));
        LookupCombo* combo = s.combo();
        combo->setCurrentIndex(2);
        QCOMPARE(combo->text(), QStringLiteral("París"));
        combo->setText(QString());
        QCOMPARE(combo->text(), QString());
        QCOMPARE(combo->count(), 4);
        combo->setText(QStringLiteral("Madrid"));
        // Setting text equal to an item selects that item: Madrid is index 1.
        QCOMPARE(combo->currentIndex(), 1);
        combo->setText(QString());
        combo->setFocus();
        QTest::keyClicks(combo, QStringLiteral("Nueva York"));
        QCOMPARE(combo->text(), QStringLiteral("Nueva York"));
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(combo->count(), 4);  // typed text never joins the list
        QCOMPARE(combo->text(), QStringLiteral("Nueva York"));
        QVERIFY(s.data2()->refresh());
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->text(), QStringLiteral("Nueva York"));
    }

    // The failing data control's list is named in the reader's words, then the engine's reason;
    // a table the file lacks is told as a file that is not the catalogue or is damaged.
    void openAllNamesTheFailingSource_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        // The opener's own message follows the list's name and a blank line, word for word.
        QTest::newRow("damaged") << int(jet::Fault::DamagedFile)
            << "No se puede leer la lista de lugares de los libros.\n\nEl archivo «/ruta/VELK.mdb» está dañado.";
        // For a missing table the opener's message is replaced by one naming the file, in native
        // separators, and the table.
        QTest::newRow("no such table") << int(jet::Fault::NoSuchTable)
            << QStringLiteral("No se puede leer la lista de lugares de los libros.\n\nEl archivo «%1» no la tiene "
                              "(CatLib_Lugares): no es el catálogo de la biblioteca o está dañado.")
                   .arg(QDir::toNativeSeparators(QStringLiteral("/ruta/VELK.mdb")));
    }
    void openAllNamesTheFailingSource()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        Sheet s(db_);
        s.data2()->setDatabaseName(QStringLiteral("/ruta/VELK.mdb"));
        // Only Data2's opener is replaced. It fails with the row's fault code and receives the
        // path set just above.
        s.data2()->setOpener([fault](const QString& path, const QString&, jet::ReadControl&) -> core::Result<jet::RecordSet> {
            return jet::fault(jet::Fault(fault), QStringLiteral("El archivo «%1» está dañado.").arg(path));
        });
        const core::Result<void> opened = openAll(s.controls);
        QVERIFY(!opened);
        QCOMPARE(opened.error().message, message);
        // The fault code travels unchanged as the error code.
        QCOMPARE(opened.error().code, fault);
        QVERIFY(s.data1()->isOpen());  // opened before the failing one, in table order
    }
};

QTEST_MAIN(TestBoundViews)
#include "tst_boundviews.moc"
