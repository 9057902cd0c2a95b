// The result list as readers of other collection programs use it, on the books screen of the
// sample library: "Buscar en todo" narrows the list as one types, a heading sorts it, Ctrl+C and
// "Exportar…" take it away, and "Imprimir" prints what the list shows, in its order.
#include "AppScreens.h"
#include "CatalogScreen.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "GridView.h"
#include "Installation.h"
#include "Like.h"
#include "MessageBox.h"
#include "RecordSetModel.h"
#include "ReportControl.h"
#include "ReportPreviewWindow.h"
#include "ResultListTools.h"
#include "SaveFolder.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "ShownSelection.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace forms;
using catalog::CatalogScreen;

namespace {

// The records of a set, by record number, in the set's order.
QList<int> idsOf(const jet::RecordSet& set)
{
    // Walks records from 0 to recordCount() - 1 in the set's own order, so two lists compare equal
    // only when they hold the same records in the same order; the IdFicha column is looked up
    // once.
    QList<int> ids;
    const int id = set.fieldIndex(u"IdFicha");
    for (int record = 0; record < set.recordCount(); ++record)
        ids << set.value(record, id).toInt();
    return ids;
}

// A reading of "every word is somewhere in the record" that goes field by field with the
// engine's `like`, not through the screen's statement.
QList<int> recordsHoldingEveryWord(const jet::RecordSet& all, const QStringList& words)
{
    QList<int> ids;
    const jet::Table& table = *all.table();
    // Goes in the set's order, so the result can be compared directly with shownIds() and not just
    // as a set.
    for (int record = 0; record < all.recordCount(); ++record) {
        // Maps the record's position in the set to its row in the table, which isNull() needs.
        const int row = all.tableRow(record);
        bool every = true;
        for (const QString& word : words) {
            // Each word is wrapped in '*' so it matches anywhere inside a field; if compile()
            // gives no pattern, the word is found in no column.
            const auto pattern = jet::LikePattern::compile(u'*' + word + u'*');
            bool found = false;
            // Only text columns are searched, and null cells are skipped; one matching column is
            // enough for the word.
            for (const int column : table.textColumns())
                found = found || (!table.isNull(row, column) && pattern.has_value()
                                  && pattern.value().matches(all.text(record, column)));
            // A record is kept only when every word is found; with no words at all, every record
            // is kept.
            every = every && found;
        }
        if (every)
            ids << all.value(record, all.fieldIndex(u"IdFicha")).toInt();
    }
    return ids;
}

}  // namespace

// Each test starts with init() clearing the messages and ends with cleanup() unloading every
// screen, so each test that uses screen_ sets it again from showScreen().
class ResultListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // First, before any save of this run.
    void saveDialogsOpenWhereFilesAreKept();
    void searchEverywhereNarrowsAsOneTypes_data();
    void searchEverywhereNarrowsAsOneTypes();
    void nothingFoundEmptiesTheListWithoutAMessage();
    void clearingTheBoxGivesBackTheSearch();
    void headingsSortKeepingTheCurrentRecord_data();
    void headingsSortKeepingTheCurrentRecord();
    void printsWhatTheListShowsInItsOrder();
    void copiesSelectedRowsOrTheCurrentOne();
    void exportWritesTheWholeListOrNothing();
    void findShortcutReachesTheBoxFromTheCriteria();
    void aNewSearchStartsOver();

private:
    bool openBooksWithEverything();
    bool type(const QString& text);
    bool settled();
    // Reads the DataControl's current record set, so it reflects both the typed filter and any
    // heading sort.
    QList<int> shownIds() const { return idsOf(data1()->recordSet()); }
    data::DataControl* data1() const { return screen_->control<data::DataControl>("Data1"); }
    data::DataGrid* grid() const { return screen_->control<data::DataGrid>("DBGrid1"); }
    QLineEdit* box() const { return screen_->listTools()->searchBox(); }
    QString caption(const QString& label) const { return screen_->control<QLabel>(label)->text(); }

    // Points into a screen owned by ScreenRegistry; cleanup() nulls it after unloadAll() so no
    // test reaches a unloaded screen.
    CatalogScreen* screen_ = nullptr;
    // Collects every message the program would show, through the sink set in initTestCase(); tests
    // check it is empty or holds the expected text.
    QList<Message> messages_;
    // One folder for the whole run; export targets are created inside it.
    QTemporaryDir dir_;
};

void ResultListTest::initTestCase()
{
    // Order matters: the application is prepared, the sample installation is chosen and the
    // screens are defined before any test calls showScreen().
    app::prepareApplication(*qApp);
    QVERIFY(app::chooseInstallation(app::readCommandLine({QStringLiteral(VELK_SAMPLE_DIR)})).goOn);
    app::defineScreens();
    // Messages are recorded instead of shown, so no test waits on a dialog.
    setMessageSink([this](const Message& m) { messages_.append(m); });
    // An empty end handler is set before any test unloads its screens.
    ScreenRegistry::instance().setEndHandler([] {});
    QVERIFY(dir_.isValid());
}

void ResultListTest::init()
{
    // Cleared for each test so a message from an earlier test cannot fail a later isEmpty() check.
    messages_.clear();
}

void ResultListTest::cleanup()
{
    ScreenRegistry::instance().unloadAll();
    screen_ = nullptr;
}

// The books screen after a search with no criterion: the whole catalogue, by record number.
bool ResultListTest::openBooksWithEverything()
{
    // Null when showScreen() gives nothing or something other than a CatalogScreen, and then the
    // helper returns false.
    screen_ = qobject_cast<CatalogScreen*>(showScreen(screens::kBooks));
    if (!screen_)
        return false;
    // The screen is fresh, so no criterion is set and the search returns every record.
    screen_->search();
    // True only when the result frame is visible and all 66 records are loaded; tests later
    // compare with that count.
    return screen_->control("Frame2")->isVisibleTo(screen_) && data1()->recordCount() == 66;
}

bool ResultListTest::settled()
{
    // Waits up to 5000 ms for the shown selection to finish updating; false on timeout.
    return QTest::qWaitFor([this] { return !screen_->shownSelection()->updating(); }, 5000);
}

// Typed letter by letter, as a reader types; true once the list shows the whole text's records.
bool ResultListTest::type(const QString& text)
{
    // Focus and clear first, so the typed text replaces anything left from an earlier call.
    box()->setFocus();
    box()->clear();
    for (const QChar c : text) {
        // A key press that carries its letter, as a keyboard sends ñ or é.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // Key_unknown with the letter as text makes the line edit insert the character itself,
        // including letters no key code names.
        QApplication::sendEvent(box(), &press);
    }
    // Comparing the text catches a dropped key; settled() then waits for the list to follow. With
    // an empty text only clear() acts.
    return box()->text() == text && settled();
}

void ResultListTest::searchEverywhereNarrowsAsOneTypes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("among");      // records that must be found
    QTest::addColumn<QList<int>>("notAmong");   // records that must not
    QTest::newRow("two words, accents and case folded") << "HISTORIA mexico" << QList<int>{301} << QList<int>{3};
    QTest::newRow("ñ found by ñ") << "señoras" << QList<int>{88} << QList<int>{};
    QTest::newRow("ñ not found by n") << "senoras" << QList<int>{} << QList<int>{88};
    QTest::newRow("an apostrophe") << "L'Esprit" << QList<int>{57} << QList<int>{3};
    QTest::newRow("a word only in the record text") << "subrayados" << QList<int>{3} << QList<int>{57};
    QTest::newRow("a year part, as the criteria match it") << "18" << QList<int>{12, 101, 3} << QList<int>{};
    // In the engine's patterns '#' stands for one digit, so this expects record 12 and not record
    // 3.
    QTest::newRow("pattern characters keep their meaning") << "18#5" << QList<int>{12} << QList<int>{3};
    // An unclosed '[' must be searched as written; the reference list is built with it escaped,
    // below.
    QTest::newRow("an unclosed bracket is looked for as written") << "[19" << QList<int>{} << QList<int>{3};
    QTest::newRow("words in any order and fields") << "Montesquieu lois" << QList<int>{57} << QList<int>{};
}

void ResultListTest::searchEverywhereNarrowsAsOneTypes()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, among);
    QFETCH(QList<int>, notAmong);
    QVERIFY(openBooksWithEverything());
    // Taken before typing, while the set still holds the whole catalogue, as the reference to
    // search.
    const jet::RecordSet all = data1()->recordSet();
    QVERIFY(type(typed));
    QVERIFY(messages_.isEmpty());

    const QList<int> shown = shownIds();
    // "[[]" is a bracket class holding only '[', so the reference pattern matches a literal
    // bracket.
    const QString literal = QString(typed).replace(u'[', QStringLiteral("[[]"));
    // Only the "[19" row uses the escaped text; other rows pass what was typed, so '#' and '*'
    // keep their pattern meaning. Words are split on single spaces.
    QCOMPARE(shown, recordsHoldingEveryWord(all, (typed == u"[19" ? literal : typed).split(u' ')));
    for (const int id : among)
        QVERIFY2(shown.contains(id), qPrintable(QString::number(id)));
    for (const int id : notAmong)
        QVERIFY2(!shown.contains(id), qPrintable(QString::number(id)));
    // The grid must show exactly the filtered records, and Label4 their count.
    QCOMPARE(grid()->model()->rowCount(), shown.size());
    QCOMPARE(caption("Label4"), QString::number(shown.size()));
}

void ResultListTest::nothingFoundEmptiesTheListWithoutAMessage()
{
    QVERIFY(openBooksWithEverything());
    // No record holds "zzqx": the list empties, both Label2 and Label4 read 0, no message is sent,
    // and the result frame stays open.
    QVERIFY(type(QStringLiteral("zzqx")));
    QCOMPARE(data1()->recordCount(), 0);
    QCOMPARE(grid()->model()->rowCount(), 0);
    QCOMPARE(caption("Label2"), QString("0"));
    QCOMPARE(caption("Label4"), QString("0"));
    QVERIFY(messages_.isEmpty());
    QVERIFY(screen_->control("Frame2")->isVisibleTo(screen_));
}

void ResultListTest::clearingTheBoxGivesBackTheSearch()
{
    screen_ = qobject_cast<CatalogScreen*>(showScreen(screens::kBooks));
    QVERIFY(screen_);
    // A real criterion ("18" in Text6, enabled by Check6) gives a narrower search whose statement
    // can be compared later.
    screen_->control<QAbstractButton>("Check6")->setChecked(true);
    screen_->control<QLineEdit>("Text6")->setText(QStringLiteral("18"));
    screen_->search();
    const QList<int> searched = shownIds();
    const QString statement = data1()->recordSource();
    // More than two records, so narrowing by "historia" can be seen to shrink the list.
    QVERIFY(searched.size() > 2);
    QVERIFY(type(QStringLiteral("historia")));
    QVERIFY(shownIds().size() < searched.size());
    QVERIFY(type(QString()));
    // Clearing the box restores the searched list in its order, and the statement in
    // recordSource() is left unchanged by the typed filter.
    QCOMPARE(shownIds(), searched);
    QCOMPARE(data1()->recordSource(), statement);
}

void ResultListTest::headingsSortKeepingTheCurrentRecord_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("clicks");   // on the heading: once ascending, twice descending
    QTest::addColumn<QString>("order"); // the same order as a statement gives it
    // IdFicha is the expected tie-breaker after the clicked column; it stays ascending even when
    // the column is descending.
    QTest::newRow("text") << "Autor" << 1 << "Libros.Autor, Libros.IdFicha";
    QTest::newRow("text, descending") << "Autor" << 2 << "Libros.Autor desc, Libros.IdFicha";
    // IdFicha alone, since sorting by it leaves no ties to break.
    QTest::newRow("number, descending") << "IdFicha" << 2 << "Libros.IdFicha desc";
    QTest::newRow("years by value") << "Año" << 1 << "Libros.Año, Libros.IdFicha";
    QTest::newRow("yes/no") << "Firma" << 1 << "Libros.Firma, Libros.IdFicha";
}

void ResultListTest::headingsSortKeepingTheCurrentRecord()
{
    QFETCH(QString, heading);
    QFETCH(int, clicks);
    QFETCH(QString, order);
    QVERIFY(openBooksWithEverything());
    // The same table is kept, so the reference statement runs over exactly the records the screen
    // loaded.
    const auto table = data1()->recordSet().sharedTable();
    // Puts the current record at position 5; its IdFicha is kept to check the sort does not change
    // which record is current.
    data1()->moveTo(5);
    const int current = data1()->fieldValue(QStringLiteral("IdFicha")).toInt();

    QHeaderView* headings = grid()->view()->horizontalHeader();
    int column = -1;
    // Finds the column by its heading text; if two headings matched, the last would win, and -1
    // fails the test.
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        if (grid()->model()->headerData(c, Qt::Horizontal).toString() == heading)
            column = c;
    QVERIFY(column >= 0);
    for (int click = 0; click < clicks; ++click) {
        // The middle of the heading section, in the header's viewport coordinates, where
        // mouseClick() expects them.
        const QPoint at(headings->sectionViewportPosition(column) + headings->sectionSize(column) / 2, headings->height() / 2);
        QTest::mouseClick(headings->viewport(), Qt::LeftButton, {}, at);
        // Waits after each click, so a second click sorts the settled list and flips it to
        // descending.
        QVERIFY(settled());
    }
    QCOMPARE(headings->sortIndicatorSection(), column);
    QCOMPARE(headings->sortIndicatorOrder(), clicks == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);

    // The expected order comes from parsing and running a real statement; a parse error is printed
    // with its message.
    const auto statement = jet::Statement::parse(QStringLiteral("Select * from Libros order by ") + order);
    QVERIFY2(statement.has_value(), qPrintable(statement.error().message));
    const auto expected = jet::runStatement(statement.value(), table);
    QVERIFY(expected.has_value());
    QCOMPARE(shownIds(), idsOf(expected.value()));
    // The same record stays current; Label2 shows its 1-based position, and the grid's current row
    // equals the 0-based position.
    QCOMPARE(data1()->fieldValue(QStringLiteral("IdFicha")).toInt(), current);
    QCOMPARE(caption("Label2"), QString::number(data1()->absolutePosition() + 1));
    QCOMPARE(grid()->currentRow(), data1()->absolutePosition());
}

void ResultListTest::printsWhatTheListShowsInItsOrder()
{
    QVERIFY(openBooksWithEverything());
    QVERIFY(type(QStringLiteral("historia")));
    // Column 2 is the author heading; the sort is applied directly instead of by clicking.
    screen_->listTools()->sortBy(2, Qt::DescendingOrder);  // Autor
    QVERIFY(settled());
    const QList<int> shown = shownIds();
    QVERIFY(shown.size() > 2);
    screen_->control<QAbstractButton>("Command1")->click();  // "Imprimir"
    // value(0) gives a default Message when the list is empty, so the failure text prints only
    // when a message exists.
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    reports::ReportPreviewWindow* preview = screen_->reportControl()->preview();
    QVERIFY(preview);
    // The report must hold the shown records, filtered and sorted, in the same order.
    QCOMPARE(idsOf(preview->report().records), shown);
}

// "Exportar…" and the preview's "Guardar como PDF…" open in the reader's documents folder, and
// once a file is saved, in its folder, for the rest of the run.
void ResultListTest::saveDialogsOpenWhereFilesAreKept()
{
    // On non-Windows a home of the test's own is used, so the run neither reads nor changes the
    // user's folders.
    QTemporaryDir home;
    QVERIFY(home.isValid());
#ifdef Q_OS_WIN
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    // The documents folder as the desktop names it (xdg-user-dirs), in a home of the test's own.
    const QString documents = home.filePath(QStringLiteral("Documentos"));
    // The user-dirs file under XDG_CONFIG_HOME names the documents folder, and QStandardPaths
    // reads it from there.
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("config"))));
    QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents).toUtf8());
    dirs.close();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    // Restores or unsets XDG_CONFIG_HOME when the function returns, including when a QVERIFY
    // returns early.
    const auto restore = qScopeGuard([&] {
        if (configHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
    });
#endif
    QVERIFY(QDir().mkpath(documents));
    // Confirms QStandardPaths now gives this folder before any dialog is checked.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);

    QStringList opened;  // the folder of each save dialog, which is then closed
    QTimer look;
    // Every 20 ms, records the folder of any modal file dialog and rejects it; this timer fires
    // inside the dialog's own event loop, so each call that opens a dialog returns.
    connect(&look, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            opened << dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    look.start(20);
    QVERIFY(openBooksWithEverything());
    // No file saved yet in this run, so the first dialog must open in the documents folder.
    screen_->listTools()->exportList();
    const QString elsewhere = dir_.filePath(QStringLiteral("otra"));
    QVERIFY(QDir().mkpath(elsewhere));
    // A save without a dialog into another folder; later dialogs must open there.
    QVERIFY(screen_->listTools()->exportTo(QDir(elsewhere).filePath(QStringLiteral("lista.csv"))));
    screen_->listTools()->exportList();
    screen_->control<QAbstractButton>("Command1")->click();  // "Imprimir": the preview
    QVERIFY(screen_->reportControl()->preview());
    screen_->reportControl()->preview()->saveAsPdf();
    // Exactly three dialogs, in the order they were opened: documents, then the saved file's
    // folder twice.
    QCOMPARE(opened, (QStringList{QDir(documents).absolutePath(), QDir(elsewhere).absolutePath(), QDir(elsewhere).absolutePath()}));
}

void ResultListTest::copiesSelectedRowsOrTheCurrentOne()
{
    QVERIFY(openBooksWithEverything());
    data::GridView* view = grid()->view();
    // Waits until the window is exposed, so headings and cells have the geometry the clicks below
    // rely on.
    QVERIFY(QTest::qWaitForWindowExposed(screen_));
    // A row as the clipboard should hold it: cells joined by tabs, with line breaks inside a cell
    // turned into spaces.
    const auto rowText = [this](int row) {
        QStringList cells;
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            cells << grid()->model()->data(grid()->model()->index(row, c)).toString().replace(u'\n', u' ').replace(u'\r', u' ');
        return cells.join(u'\t');
    };
    QStringList headings;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        headings << grid()->model()->headerData(c, Qt::Horizontal).toString();

    // No rows picked, so Copy takes the current record (row 3) under the heading line, each line
    // ending with '\n'.
    data1()->moveTo(3);
    QTest::keySequence(view, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), headings.join(u'\t') + u'\n' + rowText(3) + u'\n');

    // Rows picked on their record selectors, the second with Ctrl.
    QHeaderView* selectors = view->verticalHeader();
    // The middle of a record selector, in the vertical header's viewport coordinates.
    const auto middleOf = [selectors](int row) {
        return QPoint(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    };
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, middleOf(1));
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, Qt::ControlModifier, middleOf(4));
    // A plain click picks row 1, and Ctrl adds row 4 without dropping row 1.
    QCOMPARE(grid()->selectedRows(), (std::vector<int>{1, 4}));
    QTest::keySequence(view, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), headings.join(u'\t') + u'\n' + rowText(1) + u'\n' + rowText(4) + u'\n');
    // The copy also carries an HTML table alongside the plain text.
    QVERIFY(QApplication::clipboard()->mimeData()->html().contains(QStringLiteral("<table>")));

    // A click in a cell moves the current record and lets go of the picked rows.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(grid()->model()->index(2, 2)).center());
    QVERIFY(grid()->selectedRows().empty());
    QCOMPARE(data1()->absolutePosition(), 2);
}

void ResultListTest::exportWritesTheWholeListOrNothing()
{
    QVERIFY(openBooksWithEverything());
    QVERIFY(type(QStringLiteral("historia")));
    // The filtered count, which the exported file must match.
    const int records = data1()->recordCount();
    const QString path = dir_.filePath(QStringLiteral("lista.csv"));
    QFile old(path);
    // An earlier file of that name shows the export replaces its contents.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("lo que había\n");
    old.close();

    QVERIFY(screen_->listTools()->exportTo(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The file starts with the UTF-8 byte order mark, which is skipped before the text is read.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    QVERIFY(text.startsWith(QStringLiteral("IdFicha")));
    // Every record starts a line with its number; a line break inside a quoted field does not.
    int lines = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\n' && !quoted)
            ++lines;
    }
    // One line for the headings plus one for each record.
    QCOMPARE(lines, records + 1);

    // A folder that is not there is told as such.
    const QString nowhere = dir_.filePath(QStringLiteral("no-existe/lista.csv"));
    // The target's folder does not exist, so the export fails with exactly one message.
    QVERIFY(!screen_->listTools()->exportTo(nowhere));
    QCOMPARE(messages_.size(), 1);
    // The message equals checkRoom's error for that folder with size 0 and the list-export errand.
    QCOMPARE(messages_.first().text, reports::checkRoom(QFileInfo(nowhere).absolutePath(), reports::FolderRole::Target, 0,
                                                        reports::exportingList())
                                         .error()
                                         .message);
    // Nothing is created at the missing path.
    QVERIFY(!QFile::exists(nowhere));
}

void ResultListTest::findShortcutReachesTheBoxFromTheCriteria()
{
    screen_ = qobject_cast<CatalogScreen*>(showScreen(screens::kBooks));
    QVERIFY(screen_);
    QVERIFY(QTest::qWaitForWindowExposed(screen_));
    // The criteria frame is showing before the shortcut.
    QVERIFY(screen_->control("Frame1")->isVisibleTo(screen_));
    // The Find shortcut from the criteria opens the result frame.
    QTest::keySequence(screen_, QKeySequence::Find);
    QVERIFY(screen_->control("Frame2")->isVisibleTo(screen_));
    // QTRY_COMPARE waits, since focus can reach the box only after pending events run.
    QTRY_COMPARE(QApplication::focusWidget(), box());
    QCOMPARE(box()->accessibleName(), QStringLiteral("Buscar en todo"));
}

void ResultListTest::aNewSearchStartsOver()
{
    QVERIFY(openBooksWithEverything());
    QVERIFY(type(QStringLiteral("historia")));
    screen_->listTools()->sortBy(2, Qt::DescendingOrder);
    QVERIFY(settled());
    // Back to the criteria, then a new search with no criterion.
    screen_->control<QAbstractButton>("Command6")->click();  // "Regresar" to the criteria
    screen_->search();
    // The new search drops the typed text and the sort: the box is empty, no heading carries the
    // indicator (-1), and all 66 records return.
    QVERIFY(box()->text().isEmpty());
    QCOMPARE(grid()->view()->horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(data1()->recordCount(), 66);
    // Printing now follows the fresh search: its filter and no sort fields.
    QCOMPARE(screen_->shownSelection()->reportFilter(), screen_->lastSearchFilter());
    QVERIFY(screen_->shownSelection()->reportSortFields().isEmpty());
}

// Creates the application and runs the private slots in the order they are declared, which puts
// the save-dialog test first.
QTEST_MAIN(ResultListTest)
#include "tst_resultlist.moc"
