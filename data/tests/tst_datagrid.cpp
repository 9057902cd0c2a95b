// The data grid: cells served from the record set, its current row in step with the data control,
// keys, row height, settings, and a set of 100,000 records.
#include "DataControl.h"
#include "DataGrid.h"
#include "FieldText.h"
#include "GridView.h"
#include "MemoryTables.h"
#include "RecordSelector.h"
#include "RecordSetModel.h"
#include "Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace data;
using data::testing::MemoryDatabase;

namespace {

// Each column gives a header, a field name, a format and a width in the units forms::pixels
// converts. Firma uses the On/Off format.
std::vector<GridColumn> bookColumns()
{
    return {{QStringLiteral("IdFicha"), QStringLiteral("IdFicha"), {}, 1050},
            {QStringLiteral("Título"), QStringLiteral("Título"), {}, 4995},
            {QStringLiteral("Firma"), QStringLiteral("Firma"), QStringLiteral("On/Off"), 960},
            {QStringLiteral("Observaciones"), QStringLiteral("Observaciones"), {}, 1860}};
}

// A window holding a data control, its grid and a button after the grid in the tab order.
struct GridWindow {
    // The grid comes first in the layout, so its rows are the ones under test. The data control
    // and the button sit below it.
    QWidget window;
    DataControl* dc;
    DataGrid* grid;
    QPushButton* after;

    // allowArrows reaches the grid through GridSettings. Columns are set before bind, and
    // setTabOrder makes Tab from the grid go to the "Cerrar" button.
    GridWindow(const MemoryDatabase& db, const QString& source, bool allowArrows = true)
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new DataGrid(&window);
        dc = new DataControl(QStringLiteral("Data1"), source, &window);
        after = new QPushButton(QStringLiteral("Cerrar"), &window);
        layout->addWidget(grid);
        layout->addWidget(dc);
        layout->addWidget(after);
        dc->setOpener(db.opener());
        dc->setFixedHeight(34);
        GridSettings settings;
        settings.allowArrows = allowArrows;
        grid->setSettings(settings);
        grid->setColumns(bookColumns());
        grid->bind(dc);
        QWidget::setTabOrder(grid, after);
        window.resize(500, 300);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // The centre of a row's Título cell, in the coordinates of the view's viewport, where the
    // mouse clicks are sent.
    QPoint rowCentre(int row) const
    {
        return grid->view()->visualRect(grid->model()->index(row, 1)).center();
    }
};

}  // namespace

class TestDataGrid : public QObject {
    Q_OBJECT

    MemoryDatabase db_;

private slots:
    void initTestCase()
    {
        // Libros has 30 records, enough that the 500×300 window must scroll to show the last.
        // Grande has 100,000 for the size test.
        db_.add(testing::booksTable(QStringLiteral("Libros"), 30));
        db_.add(testing::booksTable(QStringLiteral("Vacía"), 0));
        db_.add(testing::booksTable(QStringLiteral("Grande"), 100000));
    }

    // Each row gives a column type, a stored value, a format and the expected cell text. With
    // On/Off, any integer other than 0 shows "On" (for example -1), and no value shows nothing.
    // Without a format, yes/no shows "Verdadero" or "Falso", and text keeps its spaces.
    void cellTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const int yesNo = int(jet::ColumnType::Bool), integer = int(jet::ColumnType::Integer),
                  text = int(jet::ColumnType::Text);
        QTest::newRow("On/Off true") << yesNo << QVariant(true) << "On/Off" << "On";
        QTest::newRow("On/Off false") << yesNo << QVariant(false) << "On/Off" << "Off";
        QTest::newRow("On/Off zero") << integer << QVariant(0) << "On/Off" << "Off";
        QTest::newRow("On/Off non-zero") << integer << QVariant(-1) << "On/Off" << "On";
        QTest::newRow("On/Off no value") << yesNo << QVariant() << "On/Off" << "";
        QTest::newRow("yes/no true, no format") << yesNo << QVariant(true) << "" << "Verdadero";
        QTest::newRow("yes/no false, no format") << yesNo << QVariant(false) << "" << "Falso";
        QTest::newRow("number") << integer << QVariant(1805) << "" << "1805";
        QTest::newRow("text as it comes") << text << QVariant(QStringLiteral(" s.f. ")) << "" << " s.f. ";
        QTest::newRow("empty text") << text << QVariant(QString()) << "" << "";
        QTest::newRow("no value") << text << QVariant() << "" << "";
    }

    // Builds a one-field, one-row table and reads it through a bare RecordSetModel, with no data
    // control or grid.
    void cellTexts()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        const auto table = testing::makeTable(QStringLiteral("T"), {{QStringLiteral("F"), jet::ColumnType(type)}},
                                              {{value}});
        RecordSetModel model;
        model.setColumns({{QStringLiteral("Cabecera"), QStringLiteral("F"), format, 960}});
        model.setRecordSet(jet::RecordSet(table, nullptr));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cabecera"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), text);
        // Cells are never editable, whatever their type.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    // A column whose field the table lacks shows empty text. The other columns still resolve: row
    // 1's Título is "Título 2".
    void columnOfMissingFieldIsEmpty()
    {
        const auto table = testing::booksTable(QStringLiteral("Libros"), 3);
        RecordSetModel model;
        model.setColumns({{QStringLiteral("Artperiódico"), QStringLiteral("Artperiódico"), {}, 1860},
                          {QStringLiteral("Título"), QStringLiteral("Título"), {}, 4995}});
        model.setRecordSet(jet::RecordSet(table, nullptr));
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.data(model.index(1, 0)).toString(), QString());
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Título 2"));
    }

    void settingsShapeTheGrid()
    {
        GridWindow w(db_, QStringLiteral("Libros"));
        GridSettings s;
        s.caption = QStringLiteral("Obras seleccionadas");
        s.headerFontSize = 9.75;
        s.cellFontSize = 8.25;
        // The colour value is read with red in its low byte, so 0x00C00000 must become blue 0xC0.
        s.cellColour = 0x00C00000;
        s.background = 0x00FFFFFF;
        w.grid->setSettings(s);
        QVERIFY(!w.grid->captionBar()->isHidden());
        QCOMPARE(w.grid->captionBar()->text(), s.caption);
        QCOMPARE(w.grid->accessibleName(), s.caption);
        QCOMPARE(w.grid->view()->palette().color(QPalette::Text), QColor(0, 0, 0xC0));
        QCOMPARE(w.grid->view()->palette().color(QPalette::Base), QColor(Qt::white));
        // Cell text is expected in bold.
        QVERIFY(w.grid->view()->font().bold());
        QCOMPARE(w.grid->view()->font().pointSizeF(), 8.25);
        QCOMPARE(w.grid->view()->horizontalHeader()->font().pointSizeF(), 9.75);
        QCOMPARE(w.grid->view()->columnWidth(1), forms::pixels(4995));
        QCOMPARE(w.grid->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // An empty caption hides the caption bar again.
        s.caption.clear();
        w.grid->setSettings(s);
        QVERIFY(w.grid->captionBar()->isHidden());
    }

    void clickingTheFifthRowMovesTheRecord()
    {
        GridWindow w(db_, QStringLiteral("Libros"));
        QVERIFY(w.show());
        QVERIFY(w.dc->refresh());
        QCOMPARE(w.grid->currentRow(), 0);
        QCOMPARE(w.grid->recordSelector()->currentRow(), 0);
        QSignalSpy reposition(w.dc, &DataControl::repositioned);
        // Clicking row 4 moves the data control there, and the record selector follows.
        QTest::mouseClick(w.grid->view()->viewport(), Qt::LeftButton, {}, w.rowCentre(4));
        QCOMPARE(w.dc->absolutePosition(), 4);
        QCOMPARE(reposition.count(), 1);
        QCOMPARE(w.grid->currentRow(), 4);
        QCOMPARE(w.grid->recordSelector()->currentRow(), 4);
        QTest::mouseClick(w.grid->view()->viewport(), Qt::LeftButton, {}, w.rowCentre(4));
        // Clicking the current row again sends no repositioned signal.
        QCOMPARE(reposition.count(), 1);  // the same row again is no move
    }

    void navigationMovesTheCurrentRow()
    {
        GridWindow w(db_, QStringLiteral("Libros"));
        QVERIFY(w.show());
        QVERIFY(w.dc->refresh());
        w.dc->moveLast();
        QCOMPARE(w.grid->currentRow(), 29);
        QCOMPARE(w.grid->recordSelector()->currentRow(), 29);
        const QRect current = w.grid->view()->visualRect(w.grid->model()->index(29, 1));
        // moveLast must scroll the last row into the viewport.
        QVERIFY(w.grid->view()->viewport()->rect().intersects(current));  // scrolled into view
        // QTRY_VERIFY because the scroll bar's visibility may update after the move returns.
        QTRY_VERIFY(w.grid->view()->verticalScrollBar()->isVisible());
        w.dc->movePrevious();
        QCOMPARE(w.grid->currentRow(), 28);
    }

    void selectorMarksOnlyTheCurrentRow()
    {
        GridWindow w(db_, QStringLiteral("Libros"));
        QVERIFY(w.show());
        QVERIFY(w.dc->refresh());
        w.dc->moveTo(2);
        RecordSelector* rows = w.grid->recordSelector();
        const QImage picture = rows->grab().toImage();
        // Counts pixels with lightness below 80 inside a row's section, leaving out a one-pixel
        // border. The marker must put more than 4 such pixels in row 2 and none in rows 0, 1, 3 or
        // 4.
        const auto darkPixels = [&](int row) {
            int dark = 0;
            const int top = rows->sectionViewportPosition(row);
            for (int y = top + 1; y < top + rows->sectionSize(row) - 1; ++y)
                for (int x = 1; x < picture.width() - 1; ++x)
                    dark += QColor(picture.pixel(x, y)).lightness() < 80;
            return dark;
        };
        QVERIFY(darkPixels(2) > 4);
        for (int row : {0, 1, 3, 4})
            QCOMPARE(darkPixels(row), 0);
    }

    void emptyRefreshEmptiesTheGrid()
    {
        GridWindow w(db_, QStringLiteral("Libros"));
        QVERIFY(w.dc->refresh());
        w.dc->moveTo(3);
        w.dc->setRecordSource(QStringLiteral("Vacía"));
        QVERIFY(w.dc->refresh());
        QCOMPARE(w.grid->model()->rowCount(), 0);
        // With no records, neither the grid nor its selector has a current row.
        QCOMPARE(w.grid->currentRow(), -1);
        QCOMPARE(w.grid->recordSelector()->currentRow(), -1);
        w.dc->setRecordSource(QStringLiteral("Libros"));
        QVERIFY(w.dc->refresh());
        QCOMPARE(w.grid->model()->rowCount(), 30);
        QCOMPARE(w.grid->currentRow(), 0);
    }

    // The test starts on row 2, column 1, after a click. With arrows allowed, Down and Up change
    // the record and Left and Right change only the column. With arrows refused, all four keys
    // change nothing.
    void arrowKeys_data()
    {
        QTest::addColumn<bool>("allowArrows");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("column");
        QTest::newRow("down allowed") << true << int(Qt::Key_Down) << 3 << 1;
        QTest::newRow("up allowed") << true << int(Qt::Key_Up) << 1 << 1;
        QTest::newRow("right allowed") << true << int(Qt::Key_Right) << 2 << 2;
        QTest::newRow("left allowed") << true << int(Qt::Key_Left) << 2 << 0;
        QTest::newRow("down refused") << false << int(Qt::Key_Down) << 2 << 1;
        QTest::newRow("up refused") << false << int(Qt::Key_Up) << 2 << 1;
        QTest::newRow("right refused") << false << int(Qt::Key_Right) << 2 << 1;
        QTest::newRow("left refused") << false << int(Qt::Key_Left) << 2 << 1;
    }

    void arrowKeys()
    {
        QFETCH(bool, allowArrows);
        QFETCH(int, key);
        QFETCH(int, position);
        QFETCH(int, column);
        GridWindow w(db_, QStringLiteral("Libros"), allowArrows);
        QVERIFY(w.show());
        QVERIFY(w.dc->refresh());
        QTest::mouseClick(w.grid->view()->viewport(), Qt::LeftButton, {}, w.rowCentre(2));
        QCOMPARE(w.dc->absolutePosition(), 2);
        QTest::keyClick(w.grid->view(), Qt::Key(key));
        QCOMPARE(w.dc->absolutePosition(), position);
        QCOMPARE(w.grid->view()->currentIndex().column(), column);
    }

    void rightArrowStopsAtTheLastColumn()
    {
        GridWindow w(db_, QStringLiteral("Libros"));
        QVERIFY(w.show());
        QVERIFY(w.dc->refresh());
        // Column 3 is the last of the four in bookColumns.
        w.grid->view()->setCurrentIndex(w.grid->model()->index(0, 3));
        QTest::keyClick(w.grid->view(), Qt::Key_Right);
        QCOMPARE(w.grid->view()->currentIndex().column(), 3);
        QCOMPARE(w.dc->absolutePosition(), 0);
    }

    void tabLeavesTheGrid()
    {
        GridWindow w(db_, QStringLiteral("Libros"));
        QVERIFY(w.show());
        QVERIFY(w.dc->refresh());
        w.grid->setFocus();
        QVERIFY(w.grid->view()->hasFocus());
        // Tab leaves the grid for the next widget in the tab order and does not move the record.
        QTest::keyClick(w.grid->view(), Qt::Key_Tab);
        QVERIFY(w.after->hasFocus());
        QCOMPARE(w.dc->absolutePosition(), 0);
    }

    void oneHeightForAllRows()
    {
        GridWindow w(db_, QStringLiteral("Libros"));
        QVERIFY(w.dc->refresh());
        RecordSelector* rows = w.grid->recordSelector();
        QCOMPARE(rows->sectionResizeMode(0), QHeaderView::Interactive);
        // Resizing one row sets the height of every row to 40, and that height survives a refresh.
        rows->resizeSection(2, 40);
        for (int row : {0, 2, 7, 29})
            QCOMPARE(rows->sectionSize(row), 40);
        QVERIFY(w.dc->refresh());
        QCOMPARE(rows->sectionSize(5), 40);  // kept across refreshes
    }

    void hundredThousandRecords()
    {
        GridWindow w(db_, QStringLiteral("Grande"));
        QVERIFY(w.show());
        QVERIFY(w.dc->refresh());
        QCOMPARE(w.grid->model()->rowCount(), 100000);
        // Counted before any move, so scrolling and clicking must add no widgets.
        const int widgetsBefore = w.grid->findChildren<QWidget*>().size();
        w.dc->moveLast();
        QCOMPARE(w.grid->currentRow(), 99999);
        // Row 99999 is the 100,000th record, so the model serves the far end of the set.
        QCOMPARE(w.grid->model()->data(w.grid->model()->index(99999, 1)).toString(), QStringLiteral("Título 100000"));
        QTest::mouseClick(w.grid->view()->viewport(), Qt::LeftButton, {}, w.rowCentre(99995));
        QCOMPARE(w.dc->absolutePosition(), 99995);
        // No cell carries an index widget, and the grid's whole widget count stays below 40 for
        // 100,000 rows.
        for (int row : {0, 50000, 99995})
            QVERIFY(!w.grid->view()->indexWidget(w.grid->model()->index(row, 1)));
        QCOMPARE(w.grid->findChildren<QWidget*>().size(), widgetsBefore);
        QVERIFY(widgetsBefore < 40);
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
