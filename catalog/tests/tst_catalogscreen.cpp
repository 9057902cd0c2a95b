// The books and periodicals screens driven through their buttons on the sample library.
#include "AppScreens.h"
#include "CatalogScreen.h"
#include "DataControl.h"
#include "Installation.h"
#include "LookupCombo.h"
#include "MessageBox.h"
#include "ReaderProcess.h"
#include "ReportControl.h"
#include "ReportPreviewWindow.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace forms;
using catalog::CatalogScreen;

using Ticks = QList<std::pair<QString, QString>>;  // check box, value typed into its input

// Drives the books and periodicals screens of the sample library through their buttons and keys,
// one test per slot. The fixture keeps only the screen under test in screen_ and the messages it
// raised in messages_, which are captured and never shown. Helpers take control names such as
// "Command4" or "Frame2" exactly as the screens define them.
class CatalogScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test. It sets up the application, picks the installation at
    // VELK_SAMPLE_DIR, registers the screens, and sends every message into messages_ instead of a
    // dialog. It also gives the registry an empty end handler, so unloading all screens in
    // cleanup() calls nothing from it.
    void initTestCase();
    void init();
    void cleanup();
    void opensOnTheCriteriaPanelWithTheWholeTable_data();
    void opensOnTheCriteriaPanelWithTheWholeTable();
    void searchShowsTheListAndCounter_data();
    void searchShowsTheListAndCounter();
    void emptySelectionTellsTheReaderAndStays();
    void refusedStatementKeepsTheCriteria();
    void clearKeepsTheResultAndTheFilter();
    void panelsKeepTheCurrentRecord();
    void sheetFollowsTheCurrentRecord_data();
    void sheetFollowsTheCurrentRecord();
    void printingSendsTheReportFileAndFormula();
    void searchAndPrintSelectTheSameRecords_data();
    void searchAndPrintSelectTheSameRecords();
    void enterInACriterionRunsTheSearch_data();
    void enterInACriterionRunsTheSearch();
    void enterInAnOpenListPicksTheEntry();
    void databaseFailingDuringASearchIsToldSo_data();
    void databaseFailingDuringASearchIsToldSo();
    void readerStoppedByItsConfinementIsToldSo();
    void printsWhatTheScreenShowsAfterTheFileChanged();

private:
    CatalogScreen* open(const QString& screen);
    void search(const Ticks& ticks);
    void click(const QString& control);
    bool moveToRecord(int idFicha);  // false when the record is not in the selection
    // The books screen on a copy of the sample library at `database`, which the test may change.
    bool openBooksOnACopy(const QString& database);
    bool visible(const QString& frame) const { return screen_->control(frame)->isVisibleTo(screen_); }
    QString caption(const QString& label) const { return screen_->control<QLabel>(label)->text(); }
    data::DataControl* data1() const { return screen_->control<data::DataControl>("Data1"); }

    CatalogScreen* screen_ = nullptr;
    QList<Message> messages_;
};

void CatalogScreenTest::initTestCase()
{
    app::prepareApplication(*qApp);
    // If the installation choice says not to go on, the whole test case stops here, because no
    // screen could open.
    QVERIFY(app::chooseInstallation(app::readCommandLine({QStringLiteral(VELK_SAMPLE_DIR)})).goOn);
    app::defineScreens();
    setMessageSink([this](const Message& m) { messages_.append(m); });
    ScreenRegistry::instance().setEndHandler([] {});
}

void CatalogScreenTest::init()
{
    // Each test counts only its own messages. Tests such as emptySelectionTellsTheReaderAndStays
    // expect exactly one.
    messages_.clear();
}

void CatalogScreenTest::cleanup()
{
    // Unloading every screen after each test means the next test opens a fresh screen with its
    // initial panel, criteria and selection. screen_ is reset so that no test can reach a screen
    // that was unloaded.
    ScreenRegistry::instance().unloadAll();
    screen_ = nullptr;
}

CatalogScreen* CatalogScreenTest::open(const QString& screen)
{
    // qobject_cast gives null when showScreen returns something that is not a CatalogScreen.
    // Callers wrap open() in QVERIFY, so a wrong screen name fails the test instead of crashing
    // later.
    screen_ = qobject_cast<CatalogScreen*>(showScreen(screen));
    return screen_;
}

void CatalogScreenTest::click(const QString& control)
{
    // The named control must be a button; the cast has no fallback. click() runs the button's
    // handlers synchronously, so the screen has reacted by the time this returns.
    qobject_cast<QAbstractButton*>(screen_->control(control))->click();
}

void CatalogScreenTest::search(const Ticks& ticks)
{
    // Ticks each named check box and types its value into the input that the screen's profile
    // pairs with that box. Then it presses Command4, the search button. With an empty list nothing
    // is ticked and the search runs with no criterion, which selects the whole table.
    for (const auto& [check, value] : ticks) {
        screen_->control<QCheckBox>(check)->setChecked(true);
        for (const catalog::CriterionRow& row : screen_->profile().criteria) {
            if (row.checkBox != check)
                continue;
            // The input is either a plain line edit or a lookup combo. The line-edit lookup comes
            // back null for a combo, so the else branch handles combos.
            if (auto* box = screen_->control<QLineEdit>(row.input))
                box->setText(value);
            else
                screen_->control<data::LookupCombo>(row.input)->setText(value);
        }
    }
    click("Command4");
}

bool CatalogScreenTest::openBooksOnACopy(const QString& database)
{
    // QFile::copy refuses to overwrite, so `database` must not exist yet. Each caller uses a new
    // path inside its own QTemporaryDir.
    if (!QFile::copy(QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"), database))
        return false;
    // The override is in force only while the screen opens. Clearing it right after means screens
    // opened later read the default catalogue again, while this screen keeps the copy it was
    // opened on.
    data::setDatabasePathForTests(database);
    const bool opened = open(screens::kBooks);
    data::setDatabasePathForTests(QString());
    return opened;
}

// Steps through the selection from the first record and stops on the first whose IdFicha matches,
// leaving it current. When nothing matches, the last record visited stays current. An empty
// selection returns false without moving.
bool CatalogScreenTest::moveToRecord(int idFicha)
{
    data::DataControl* d = data1();
    for (int i = 0; i < d->recordCount(); ++i) {
        d->moveTo(i);
        if (d->fieldValue("IdFicha").toInt() == idFicha)
            return true;
    }
    return false;
}

// The records column is the row count of each sample table. firstFocus is the first criterion
// check box, which must hold the focus once the screen is shown.
void CatalogScreenTest::opensOnTheCriteriaPanelWithTheWholeTable_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("firstFocus");
    QTest::newRow("books") << screens::kBooks << 66 << "Check1";
    QTest::newRow("periodicals") << screens::kPeriodicals << 32 << "Check6";
}

void CatalogScreenTest::opensOnTheCriteriaPanelWithTheWholeTable()
{
    QFETCH(QString, screen);
    QFETCH(int, records);
    QFETCH(QString, firstFocus);
    // Frame1 holds the criteria, Frame2 the result list and Frame3 the record sheet. A new screen
    // shows only the criteria, yet Data1 already holds the whole table.
    QVERIFY(open(screen));
    QVERIFY(QTest::qWaitForWindowExposed(screen_));
    QVERIFY(visible("Frame1"));
    QVERIFY(!visible("Frame2"));
    QVERIFY(!visible("Frame3"));
    QCOMPARE(data1()->recordCount(), records);
    // Label2 is the 1-based position of the current record and Label4 the record count. For books
    // that reads "1" and "66".
    QCOMPARE(caption("Label2"), QString("1"));
    QCOMPARE(caption("Label4"), QString::number(records));
    QVERIFY(screen_->lastSearchFilter().isEmpty());
    // QTRY_COMPARE keeps processing events, because the focus can land only after the show has
    // gone through the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), screen_->control(firstFocus));
    // The lookup combos are filled by their hidden data controls.
    QVERIFY(screen_->control<data::LookupCombo>("DBCombo1")->count() > 0);
    QVERIFY(screen_->control<data::LookupCombo>("DBCombo1")->text().isEmpty());
}

// someIds are records the search must include; the whole selection is not listed. filter is the
// report formula the screen keeps from the search. A typed apostrophe appears doubled inside the
// quotes, so "L'Esprit" becomes '*L''Esprit*'.
void CatalogScreenTest::searchShowsTheListAndCounter_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Ticks>("ticks");
    QTest::addColumn<QList<int>>("someIds");
    QTest::addColumn<QString>("filter");
    QTest::newRow("year 18 finds 1805, 1818 and 1918") << screens::kBooks << Ticks{{"Check6", "18"}}
        << QList<int>{3, 12, 101} << "{Libros.Año} like '*18*'";
    QTest::newRow("madrid in small letters") << screens::kBooks << Ticks{{"Check3", "madrid"}}
        << QList<int>{12, 19, 214} << "{Libros.Lugar} like '*madrid*'";
    QTest::newRow("apostrophe searched literally") << screens::kBooks << Ticks{{"Check2", "L'Esprit"}}
        << QList<int>{57} << "{Libros.Título} like '*L''Esprit*'";
    QTest::newRow("periodicals year is Año2") << screens::kPeriodicals << Ticks{{"Check6", "1936"}}
        << QList<int>{212, 359} << "{Revistas.Año2} like '*1936*'";
    QTest::newRow("no criterion is the whole table") << screens::kPeriodicals << Ticks{} << QList<int>{17, 63, 404} << "";
}

void CatalogScreenTest::searchShowsTheListAndCounter()
{
    QFETCH(QString, screen);
    QFETCH(Ticks, ticks);
    QFETCH(QList<int>, someIds);
    QFETCH(QString, filter);
    QVERIFY(open(screen));
    search(ticks);
    // first() is called only when there is a message, because the condition is evaluated before
    // the message expression is used.
    QVERIFY2(messages_.isEmpty(), messages_.isEmpty() ? "" : qPrintable(messages_.first().text));
    QVERIFY(!visible("Frame1"));
    QVERIFY(visible("Frame2"));
    QVERIFY(!visible("Frame3"));
    QCOMPARE(screen_->lastSearchFilter(), filter);
    QCOMPARE(caption("Label2"), QString("1"));
    QCOMPARE(caption("Label4"), QString::number(data1()->recordCount()));
    QList<int> ids;
    // Walking every record leaves the last one current, which the counter comparison at the end
    // relies on. For 12 records, Label2 ends at "12" as Label4 shows.
    for (int i = 0; i < data1()->recordCount(); ++i) {
        data1()->moveTo(i);
        ids.append(data1()->fieldValue("IdFicha").toInt());
    }
    // The selection must come back in ascending IdFicha order, the order the query builder appends
    // to every statement.
    QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    for (int id : someIds)
        QVERIFY2(ids.contains(id), qPrintable(QString::number(id)));
    QCOMPARE(caption("Label2"), caption("Label4"));  // the last record: "N de N"
}

// A search that finds nothing raises one message with no icon and leaves the criteria panel
// showing. Data1 becomes empty, but the filter of that search is still recorded.
void CatalogScreenTest::emptySelectionTellsTheReaderAndStays()
{
    QVERIFY(open(screens::kBooks));
    search({{"Check2", "no existe tal título"}});
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].text, QString("No existen fichas para esta selección"));
    QCOMPARE(messages_[0].title, QString("Selección sin fichas"));
    QCOMPARE(messages_[0].icon, MessageIcon::None);
    QVERIFY(visible("Frame1"));
    QVERIFY(!visible("Frame2"));
    QCOMPARE(data1()->recordCount(), 0);
    QCOMPARE(screen_->lastSearchFilter(), QString("{Libros.Título} like '*no existe tal título*'"));
}

// "[abc" is a pattern the engine would refuse because its "[" is never closed. The screen reports
// which criterion is invalid and keeps the tick and the typed text so the reader can correct them.
// A valid value in the same box then searches normally.
void CatalogScreenTest::refusedStatementKeepsTheCriteria()
{
    QVERIFY(open(screens::kBooks));
    search({{"Check2", "[abc"}});
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].text, QString("El criterio «Título» no es válido: en «[abc» falta el «]» que cierre el «[»."));
    QCOMPARE(messages_[0].title, QString("Criterio no válido"));
    QVERIFY(visible("Frame1"));
    QVERIFY(screen_->control<QCheckBox>("Check2")->isChecked());
    QCOMPARE(screen_->control<QLineEdit>("Text2")->text(), QString("[abc"));
    // The screen stays usable: the next search runs.
    screen_->control<QLineEdit>("Text2")->setText("arte");
    click("Command4");
    QVERIFY(visible("Frame2"));
}

// Command6 returns from the list to the criteria with the inputs unchanged, and Command3 clears
// every tick and input. Neither button touches the selection or the remembered filter, so printing
// still uses the last search.
void CatalogScreenTest::clearKeepsTheResultAndTheFilter()
{
    QVERIFY(open(screens::kBooks));
    search({{"Check1", "a"}, {"Check3", "Madrid"}, {"Check6", "18"}});
    const int found = data1()->recordCount();
    const QString filter = screen_->lastSearchFilter();
    QVERIFY(found > 0);
    click("Command6");
    QVERIFY(visible("Frame1"));
    QCOMPARE(screen_->control<QLineEdit>("Text1")->text(), QString("a"));  // criteria as they were
    click("Command3");
    for (const char* check : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"})
        QVERIFY(!screen_->control<QCheckBox>(check)->isChecked());
    for (const char* box : {"Text1", "Text2", "Text6"})
        QVERIFY(screen_->control<QLineEdit>(box)->text().isEmpty());
    // Clearing a combo empties only its text. The entries its hidden data control loaded stay in
    // the list.
    for (const char* combo : {"DBCombo1", "DBCombo2", "DBCombo3"}) {
        QVERIFY(screen_->control<data::LookupCombo>(combo)->text().isEmpty());
        QVERIFY(screen_->control<data::LookupCombo>(combo)->count() > 0);
    }
    QCOMPARE(data1()->recordCount(), found);
    QCOMPARE(screen_->lastSearchFilter(), filter);
    QVERIFY(visible("Frame1"));
}

// moveTo is 0-based and the counter 1-based, so moving to 4 shows "5". Command5 opens the sheet
// and Command7 goes back to the list. Both keep the current record, so absolutePosition is still 4
// afterwards.
void CatalogScreenTest::panelsKeepTheCurrentRecord()
{
    QVERIFY(open(screens::kBooks));
    search({});
    data1()->moveTo(4);
    QCOMPARE(caption("Label2"), QString("5"));
    click("Command5");
    QVERIFY(visible("Frame3") && !visible("Frame1") && !visible("Frame2"));
    // Label19 on the sheet and Label6 in the list both show the record number of the current
    // record, so switching panels must not change which record that is.
    QCOMPARE(caption("Label19"), caption("Label6"));
    click("Command7");
    QVERIFY(visible("Frame2") && !visible("Frame3"));
    QCOMPARE(data1()->absolutePosition(), 4);
    // The first grid column shows the number that "N° ficha:" shows.
    auto* grid = screen_->control("DBGrid1")->findChild<QAbstractItemView*>();
    QVERIFY(grid);
    QCOMPARE(grid->model()->index(4, 0).data().toString(), caption("Label6"));
}

// The signature box differs between screens (Check8 on books, Check1 on periodicals), while the
// stamp box is Check7 on both. Together the rows cover every signed/stamped combination the sample
// records have.
void CatalogScreenTest::sheetFollowsTheCurrentRecord_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("firma");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<bool>("isStamped");
    QTest::newRow("books signed, not stamped") << screens::kBooks << 42 << "Check8" << true << false;
    QTest::newRow("books stamped, not signed") << screens::kBooks << 230 << "Check8" << false << true;
    QTest::newRow("books both") << screens::kBooks << 57 << "Check8" << true << true;
    QTest::newRow("periodicals signed only") << screens::kPeriodicals << 33 << "Check1" << true << false;
    QTest::newRow("periodicals stamped only") << screens::kPeriodicals << 63 << "Check1" << false << true;
}

void CatalogScreenTest::sheetFollowsTheCurrentRecord()
{
    QFETCH(QString, screen);
    QFETCH(int, id);
    QFETCH(QString, firma);
    QFETCH(bool, isSigned);
    QFETCH(bool, isStamped);
    QVERIFY(open(screen));
    search({});
    QVERIFY(moveToRecord(id));
    click("Command5");
    QCOMPARE(caption("Label19"), QString::number(id));
    auto* firmaBox = screen_->control<QCheckBox>(firma);
    auto* selloBox = screen_->control<QCheckBox>("Check7");
    QCOMPARE(firmaBox->isChecked(), isSigned);
    QCOMPARE(selloBox->isChecked(), isStamped);
    // The sheet's boxes only display the record. The box is disabled, so a real mouse click must
    // leave its state unchanged.
    QVERIFY(!firmaBox->isEnabled());
    QTest::mouseClick(firmaBox, Qt::LeftButton);
    QCOMPARE(firmaBox->isChecked(), isSigned);
}

// Command9 prints the sheet of the current record: FichLibro.rpt with a formula selecting only
// that IdFicha, here 57. Command1 prints libros.rpt with the filter of the last search. Two runs
// are expected, one for each button.
void CatalogScreenTest::printingSendsTheReportFileAndFormula()
{
    QVERIFY(open(screens::kBooks));
    auto* report = screen_->reportControl();
    search({{"Check2", "L'Esprit"}});
    QCOMPARE(data1()->fieldValue("IdFicha").toInt(), 57);
    click("Command5");
    click("Command9");  // "Imprimir ficha"
    QVERIFY(report->lastRun());
    QVERIFY(report->lastRun()->reportFile.endsWith("/FichLibro.rpt"));
    QCOMPARE(report->lastRun()->selectionFormula, QString("{Libros.IdFicha}=57"));
    click("Command7");
    click("Command1");  // "Imprimir": the list report with the filter of the last search
    QVERIFY(report->lastRun()->reportFile.endsWith("/libros.rpt"));
    QCOMPARE(report->lastRun()->selectionFormula, screen_->lastSearchFilter());
    QCOMPARE(report->runCount(), 2);
    // Printing changes nothing on the screen.
    QVERIFY(visible("Frame2"));
    // "L'Esprit" matches a single record, so the counter reads "1" of "1" both before and after
    // printing.
    QCOMPARE(caption("Label2"), QString("1"));
    QCOMPARE(caption("Label4"), QString("1"));
}

// The list report of a search prints exactly the records that the search shows, in the same order,
// whatever the reader typed.
void CatalogScreenTest::searchAndPrintSelectTheSameRecords_data()
{
    // atLeast is a lower bound, because the sample data may hold more matches. The row "n is not
    // ñ" expects none, so it also checks the message for an empty selection.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Ticks>("ticks");
    QTest::addColumn<int>("atLeast");  // records the search finds on the sample library
    QTest::newRow("apostrophe") << screens::kBooks << Ticks{{"Check2", "L'Esprit"}} << 1;
    QTest::newRow("apostrophe, periodicals") << screens::kPeriodicals << Ticks{{"Check2", "L'Illustration"}} << 1;
    QTest::newRow("question mark") << screens::kBooks << Ticks{{"Check2", "arte?"}} << 1;
    QTest::newRow("hash") << screens::kBooks << Ticks{{"Check6", "18#5"}} << 1;
    QTest::newRow("empty value") << screens::kBooks << Ticks{{"Check1", ""}} << 60;
    QTest::newRow("accent not typed") << screens::kBooks << Ticks{{"Check2", "que es"}} << 1;
    QTest::newRow("ñ") << screens::kBooks << Ticks{{"Check5", "Español"}} << 1;
    QTest::newRow("n is not ñ") << screens::kBooks << Ticks{{"Check5", "Espanol"}} << 0;
    QTest::newRow("trailing blank") << screens::kBooks << Ticks{{"Check3", "Nueva "}} << 1;
    QTest::newRow("Œ") << screens::kBooks << Ticks{{"Check2", "Œ"}} << 1;
    QTest::newRow("oe for Œ") << screens::kBooks << Ticks{{"Check2", "oe"}} << 1;
    QTest::newRow("two criteria") << screens::kPeriodicals << Ticks{{"Check3", "a"}, {"Check6", "19"}} << 1;
}

// Reads the IdFicha of every record the search put in Data1 straight from its record set. It then
// prints through printSelection() and reads back the records of the prepared report in the
// preview. The two lists must match element by element, so both the set of records and their order
// are checked.
void CatalogScreenTest::searchAndPrintSelectTheSameRecords()
{
    QFETCH(QString, screen);
    QFETCH(Ticks, ticks);
    QFETCH(int, atLeast);
    QVERIFY(open(screen));
    search(ticks);
    QList<qint64> shown;
    const jet::RecordSet& found = data1()->recordSet();
    const int id = found.fieldIndex(u"IdFicha");
    for (int record = 0; record < found.recordCount(); ++record)
        shown << found.value(record, id).toLongLong();
    QVERIFY2(shown.size() >= atLeast, qPrintable(QString::number(shown.size())));
    if (atLeast == 0)
        QVERIFY(shown.isEmpty());

    screen_->printSelection();
    // An empty selection must raise exactly one message, and a non-empty one none. value() returns
    // a default Message when the list is empty, so building the failure text cannot index past the
    // end.
    QVERIFY2(messages_.size() == (shown.isEmpty() ? 1 : 0), qPrintable(messages_.value(messages_.size() - 1).text));
    reports::ReportPreviewWindow* preview = screen_->reportControl()->preview();
    QVERIFY(preview);
    const reports::PreparedReport& report = preview->report();
    const int printedId = report.records.fieldIndex(u"IdFicha");
    QList<qint64> printed;
    for (int record = 0; record < report.records.recordCount(); ++record)
        printed << report.records.value(record, printedId).toLongLong();
    // When the search found nothing, the preview must hold an empty report, not the records of
    // some earlier print.
    QCOMPARE(printed, shown);
}

// Pressing Return or keypad Enter in a criterion input must start the search. For combos the
// filter holds the completed entry, not the keys typed: "a" becomes "Arte" and "Franc" becomes
// "Francés".
void CatalogScreenTest::enterInACriterionRunsTheSearch_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("filter");
    QTest::newRow("author box") << screens::kBooks << "Check1" << "Cervantes" << Qt::Key_Return
                                << "{Libros.Autor} like '*Cervantes*'";
    QTest::newRow("title box, keypad Enter") << screens::kBooks << "Check2" << "arte" << Qt::Key_Enter
                                             << "{Libros.Título} like '*arte*'";
    QTest::newRow("year box") << screens::kBooks << "Check6" << "18" << Qt::Key_Return << "{Libros.Año} like '*18*'";
    QTest::newRow("place combo") << screens::kBooks << "Check3" << "Madrid" << Qt::Key_Return
                                 << "{Libros.Lugar} like '*Madrid*'";
    // A combo completes what is typed with the first entry of its list that begins so.
    QTest::newRow("subject combo, periodicals") << screens::kPeriodicals << "Check4" << "a" << Qt::Key_Return
                                                << "{Revistas.Disciplina} like '*Arte*'";
    QTest::newRow("language combo, periodicals") << screens::kPeriodicals << "Check5" << "Franc" << Qt::Key_Enter
                                                 << "{Revistas.Idioma} like '*Francés*'";
}

void CatalogScreenTest::enterInACriterionRunsTheSearch()
{
    QFETCH(QString, screen);
    QFETCH(QString, check);
    QFETCH(QString, value);
    QFETCH(Qt::Key, key);
    QFETCH(QString, filter);
    QVERIFY(open(screen));
    // The window must be active, because QTest key events go to the focus widget and real focus
    // only moves inside an active window.
    QVERIFY(QTest::qWaitForWindowActive(screen_));
    screen_->control<QCheckBox>(check)->setChecked(true);
    QWidget* input = nullptr;
    for (const catalog::CriterionRow& row : screen_->profile().criteria)
        if (row.checkBox == check)
            input = screen_->control(row.input);
    QVERIFY(input);
    auto* combo = qobject_cast<data::LookupCombo*>(input);
    // Keys for a combo go to its line edit, where completion happens. The static_cast gives both
    // branches of the conditional the same type.
    QWidget* typedInto = combo ? static_cast<QWidget*>(combo->lineEdit()) : input;
    typedInto->setFocus();
    QTest::keyClicks(typedInto, value);
    QTest::keyClick(typedInto, key);
    // value(0) yields an empty text when there is no message, so the failure text is safe to build
    // even on success.
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    QCOMPARE(screen_->lastSearchFilter(), filter);
    QVERIFY(visible("Frame2"));
}

// With the combo's list open, Return must pick the highlighted entry and close the list. It must
// not also start a search, so the filter stays empty and the criteria panel stays up.
void CatalogScreenTest::enterInAnOpenListPicksTheEntry()
{
    QVERIFY(open(screens::kBooks));
    QVERIFY(QTest::qWaitForWindowActive(screen_));
    auto* combo = screen_->control<data::LookupCombo>("DBCombo1");
    combo->setFocus();
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    // The highlight starts on no entry. Moving down selects one, so the entry that Return accepts
    // is known beforehand.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    const QString highlighted = combo->view()->currentIndex().data().toString();
    QVERIFY(!highlighted.isEmpty());
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->text(), highlighted);
    QVERIFY(screen_->lastSearchFilter().isEmpty());  // no search ran
    QVERIFY(visible("Frame1"));
}

// Another program takes the catalogue away while the screen is open, or replaces it with
// something that is not one: a missing catalogue is told as such, once, with where it must be.
void CatalogScreenTest::databaseFailingDuringASearchIsToldSo_data()
{
    // A null message (QString(), not "") means the expected text comes from data::catalogueMissing
    // with the path. The test tells the two rows apart with isNull.
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("message");  // %1: the database path; none: data::catalogueMissing
    QTest::newRow("replaced by something else") << false
        << "No se puede leer el catálogo de libros.\n\nEl archivo «%1» no es una base de datos de Access o está dañado.";
    QTest::newRow("removed") << true << QString();
}

void CatalogScreenTest::databaseFailingDuringASearchIsToldSo()
{
    QFETCH(bool, removed);
    QFETCH(QString, message);
    // The temporary folder and the copy in it are deleted when the test ends, so the sample
    // library itself is never changed.
    QTemporaryDir folder;
    const QString database = folder.filePath("VELK.mdb");
    QVERIFY(openBooksOnACopy(database));
    // The screen already read the copy while opening. Removing the file now makes the search hit a
    // missing catalogue. Writing 8192 'x' bytes in its place gives a file that exists but is not a
    // database.
    QVERIFY(QFile::remove(database));
    if (!removed) {
        QFile damaged(database);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QCOMPARE(damaged.write(QByteArray(8192, 'x')), 8192);
    }

    // Either way the search must end in exactly one message. The criteria panel, the tick and the
    // typed author must survive, so the reader can retry unchanged.
    search({{"Check1", "Cervantes"}});
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].title, QString("Error al leer el catálogo"));
    QCOMPARE(messages_[0].text, message.isNull() ? data::catalogueMissing(database)
                                                 : message.arg(QDir::toNativeSeparators(database)));
    QVERIFY(visible("Frame1"));
    QVERIFY(screen_->control<QCheckBox>("Check1")->isChecked());
    QCOMPARE(screen_->control<QLineEdit>("Text1")->text(), QString("Cervantes"));
    // Data1 still holds the records read when the screen opened. A failed search does not empty
    // the selection.
    QCOMPARE(data1()->recordCount(), 66);  // the whole catalogue, as it was read
}

// A catalogue crafted to take the reader over, whose reader is stopped by its confinement, is
// told as a damaged file; the screen stays as it was, and the same search runs once the reader is
// one that reads. The reader in the test's place reaches for the network once confined.
void CatalogScreenTest::readerStoppedByItsConfinementIsToldSo()
{
#ifndef Q_OS_LINUX
    QSKIP("The reader in the test's place is stopped by Linux's confinement (seccomp)");
#endif
    QTemporaryDir folder;
    const QString database = folder.filePath("VELK.mdb");
    QVERIFY(openBooksOnACopy(database));
    // A new file in its place, so that the search reads the catalogue again.
    QVERIFY(QFile::remove(database));
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"), database));

    // Every reader process started from now on runs VELK_HOSTILE_READER instead of the normal
    // reader. The command is cleared right after, so only this one search uses it.
    jet::ReaderProcess::setCommandForAll(QStringLiteral(VELK_HOSTILE_READER));
    search({{"Check6", "18"}});
    jet::ReaderProcess::setCommandForAll(QString());
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].title, QString("Error al leer el catálogo"));
    QCOMPARE(messages_[0].text, QString("No se puede leer el catálogo de libros.\n\nEl archivo «%1» no es una base de "
                                        "datos de Access o está dañado.").arg(QDir::toNativeSeparators(database)));
    QVERIFY(visible("Frame1"));
    QVERIFY(screen_->control<QCheckBox>("Check6")->isChecked());
    QCOMPARE(screen_->control<QLineEdit>("Text6")->text(), QString("18"));
    // Unlike a search that merely finds nothing, a search that fails to read records no filter.
    // The selection is still the 66 records read at opening.
    QVERIFY(screen_->lastSearchFilter().isEmpty());
    QCOMPARE(data1()->recordCount(), 66);

    // Cleared so that the check after the retry counts only messages from the retry.
    messages_.clear();
    // The same ticked criteria, searched again with the normal reader, now succeed on the very
    // file that was refused before.
    click("Command4");
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    QCOMPARE(screen_->lastSearchFilter(), QString("{Libros.Año} like '*18*'"));
    QVERIFY(visible("Frame2"));
    QVERIFY(moveToRecord(101));  // of 1818
}

// Another program replaces the catalogue between the search and "Imprimir": the list printed is
// the one on the screen, and so is the record of "Imprimir ficha".
void CatalogScreenTest::printsWhatTheScreenShowsAfterTheFileChanged()
{
    // Searches for year "18" on a copy, then replaces the copy with VELK_TESTDATA's
    // velk-empty.mdb. Both prints must still use the records already on screen, not a new read of
    // the file.
    QTemporaryDir folder;
    const QString database = folder.filePath("VELK.mdb");
    QVERIFY(openBooksOnACopy(database));
    search({{"Check6", "18"}});
    QList<qint64> shown;
    const jet::RecordSet& found = data1()->recordSet();
    for (int record = 0; record < found.recordCount(); ++record)
        shown << found.value(record, found.fieldIndex(u"IdFicha")).toLongLong();
    // At least two records are needed so that shown[1], a record other than the first, can be
    // printed on its own.
    QVERIFY(shown.size() > 1);
    QVERIFY(QFile::remove(database));
    QVERIFY(QFile::copy(QStringLiteral(VELK_TESTDATA "/velk-empty.mdb"), database));

    // Reads the current preview every time it is called, so each print is checked against its own
    // prepared report.
    const auto printedIds = [this] {
        const reports::PreparedReport& report = screen_->reportControl()->preview()->report();
        QList<qint64> ids;
        for (int record = 0; record < report.records.recordCount(); ++record)
            ids << report.records.value(record, report.records.fieldIndex(u"IdFicha")).toLongLong();
        return ids;
    };
    click("Command1");  // "Imprimir"
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    QVERIFY(screen_->reportControl()->preview());
    QCOMPARE(printedIds(), shown);

    // Moving to the second record shown before opening the sheet makes the printed record differ
    // from the one that is current after the search.
    QVERIFY(moveToRecord(int(shown[1])));
    click("Command5");
    click("Command9");  // "Imprimir ficha"
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    QCOMPARE(printedIds(), QList<qint64>{shown[1]});
}

QTEST_MAIN(CatalogScreenTest)
#include "tst_catalogscreen.moc"
