// The component as the catalogue screens drive it: settings that persist, runs that show one
// modeless preview titled with the report title, the record of what each run received, and the
// message of each failure (with no preview and no file).
#include "MessageBox.h"
#include "PdfText.h"
#include "PrintFate.h"
#include "PrintService.h"
#include "ReportControl.h"
#include "ReportPreviewWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;

namespace {

// VELK_TESTDATA is supplied by the build; the sample database is read, never written.
const QString sampleDb = QStringLiteral(VELK_TESTDATA "/velk-sample.mdb");
// Every preview title and every message title is compared against this string.
const QString booksTitle = QStringLiteral("VELK - Impresión de fichas de libros");

// Only joins the path; a missing sample file shows up later as the control's own message.
QString sampleReport(const QString& name)
{
    return QDir(VELK_SAMPLE_DIR).filePath(name);
}

// Counts only visible top-level previews, so a closed or hidden window is not reported as open.
QList<ReportPreviewWindow*> openPreviews()
{
    QList<ReportPreviewWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<ReportPreviewWindow*>(widget); preview && preview->isVisible())
            windows << preview;
    return windows;
}

}  // namespace

class ReportControlTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void settingsPersistAndRunsReuseOnePreview();
    void runShowsAModelessPreviewTitledWithTheReportTitle();
    void runLeavesTheCallingScreenAsItWas();
    void failuresGiveTheirMessageAndNothingElse_data();
    void failuresGiveTheirMessageAndNothingElse();
    void printingWithoutPrinterSaysSoAndSavingStillWorks();

private:
    // One temporary folder serves the whole test case, so a report written by one data row is
    // still there for later rows.
    QTemporaryDir dir_;
    // Filled by the sink installed in initTestCase and emptied in init, so each test sees only its
    // own messages.
    QList<forms::Message> messages_;
    // Stands in for the catalogue screen that owns the control; it is recreated for each test.
    QWidget* screen_ = nullptr;
};

void ReportControlTest::initTestCase()
{
    // Registering the pointer type lets QSignalSpy record previewShown's argument and lets
    // value<ReportPreviewWindow*>() read it back.
    QVERIFY(dir_.isValid());
    qRegisterMetaType<reports::ReportPreviewWindow*>();
    // Messages are collected instead of shown, so a failing run never blocks the test on a message
    // box.
    forms::setMessageSink([this](const forms::Message& m) { messages_ << m; });
}

void ReportControlTest::init()
{
    // Clears messages left by a previous test before each test starts.
    messages_.clear();
    screen_ = new QWidget;
    // The title is checked again after a run, to show that the control leaves the calling screen's
    // title unchanged.
    screen_->setWindowTitle(QStringLiteral("Libros"));
    screen_->show();
}

void ReportControlTest::cleanup()
{
    delete screen_;  // takes the component and its preview windows with it
    screen_ = nullptr;
    // A preview still visible after the screen is gone fails here, so no window leaks into the
    // next test.
    QVERIFY(openPreviews().isEmpty());
}

void ReportControlTest::settingsPersistAndRunsReuseOnePreview()
{
    // A new control has no report file, no formula and no runs.
    ReportControl control(sampleDb, booksTitle, screen_);
    QCOMPARE(control.reportFile(), QString());
    QCOMPARE(control.selectionFormula(), QString());
    QCOMPARE(control.runCount(), 0);

    control.setReportFile(sampleReport("FichLibro.rpt"));
    control.setSelectionFormula(QStringLiteral("{Libros.IdFicha}=57"));
    control.run();
    // value(0) yields a default message when the list is empty, so the failure text can be built
    // either way.
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
    QCOMPARE(control.runCount(), 1);
    ReportPreviewWindow* preview = control.preview();
    QVERIFY(preview);
    QCOMPARE(preview->report().definition.filePath, sampleReport("FichLibro.rpt"));
    QCOMPARE(preview->report().definition.kind, ReportKind::Sheet);
    QCOMPARE(preview->report().records.recordCount(), 1);
    // The field is found by name, because the sheet's record set need not start with IdFicha.
    QCOMPARE(preview->report().records.value(0, preview->report().records.fieldIndex(u"IdFicha")).toInt(), 57);

    // Not reset by the run: the settings stay for the next one.
    QCOMPARE(control.reportFile(), sampleReport("FichLibro.rpt"));
    QCOMPARE(control.selectionFormula(), QStringLiteral("{Libros.IdFicha}=57"));

    // The other print sets both again; its run shows its report in the same window.
    control.setReportFile(sampleReport("libros.rpt"));
    // Reselecting replaces the previous formula; records 57's filter no longer applies.
    control.setSelectionFormula(QStringLiteral("{Libros.Título} like '*historia*'"));
    control.run();
    QCOMPARE(control.runCount(), 2);
    // The second run reuses the same window object and swaps in the new report.
    QCOMPARE(control.preview(), preview);
    QCOMPARE(preview->report().definition.filePath, sampleReport("libros.rpt"));
    QCOMPARE(preview->report().definition.kind, ReportKind::List);
    const jet::RecordSet& listed = preview->report().records;
    QVERIFY(listed.recordCount() > 1);
    // Every listed record must contain "historia" in any case; the count is only required to be
    // above one.
    for (int record = 0; record < listed.recordCount(); ++record)
        QVERIFY(listed.text(record, listed.fieldIndex(u"Título")).contains(QStringLiteral("historia"), Qt::CaseInsensitive));
    control.run();
    QCOMPARE(control.runCount(), 3);
    // The third run, with unchanged settings, still leaves exactly one visible preview.
    QCOMPARE(openPreviews(), QList<ReportPreviewWindow*>{preview});
    QVERIFY(messages_.isEmpty());

    // Once closed, the next run makes a new window.
    preview->close();
    // QTRY_VERIFY keeps processing events while it waits, so a pointer that is cleared once the
    // close is handled still passes.
    QTRY_VERIFY(!control.preview());
    control.run();
    QVERIFY(control.preview());
    QCOMPARE(openPreviews().size(), 1);
}

void ReportControlTest::runShowsAModelessPreviewTitledWithTheReportTitle()
{
    ReportControl control(sampleDb, booksTitle, screen_);
    QSignalSpy shown(&control, &ReportControl::previewShown);
    control.setReportFile(sampleReport("libros.rpt"));
    // An empty formula selects every record; the last check compares the count with the table's
    // row count.
    control.setSelectionFormula(QString());
    control.run();  // returns at once: the preview does not block
    // previewShown has already fired once when run returns.
    QCOMPARE(shown.size(), 1);
    ReportPreviewWindow* preview = control.preview();
    QVERIFY(preview);
    QCOMPARE(shown.first().first().value<ReportPreviewWindow*>(), preview);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->isWindow());
    QVERIFY(!preview->isModal());
    QCOMPARE(preview->windowTitle(), booksTitle);
    // Pages are counted after the window appears. The test waits for the final count before
    // requiring more than one page for the whole table.
    QTRY_VERIFY(preview->pageCountFinal());
    QVERIFY(preview->pageCount() > 1);
    QCOMPARE(preview->report().records.recordCount(), preview->report().records.table()->rowCount());

    preview->close();
    QTRY_VERIFY(!control.preview());  // the closed window is gone
}

void ReportControlTest::runLeavesTheCallingScreenAsItWas()
{
    // The label mimics a screen's record counter, which a run must leave untouched.
    auto* label = new QLabel(QStringLiteral("1 de 66"), screen_);
    screen_->resize(400, 300);
    const QRect geometry = screen_->geometry();
    ReportControl control(sampleDb, booksTitle, screen_);
    control.setReportFile(sampleReport("libros.rpt"));
    control.run();
    QVERIFY(control.preview());
    QVERIFY(screen_->isVisible());
    QCOMPARE(screen_->geometry(), geometry);
    QCOMPARE(label->text(), QStringLiteral("1 de 66"));
    QCOMPARE(screen_->windowTitle(), QStringLiteral("Libros"));
    // The preview is a top-level window of its own, not a child placed inside the screen.
    QVERIFY(!screen_->isAncestorOf(control.preview()));  // its own window, not inside the screen
}

void ReportControlTest::failuresGiveTheirMessageAndNothingElse_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("report");  // a name in the temporary folder, or "sample:" and a sample report
    QTest::addColumn<QByteArray>("contents");  // written to the temporary report when not empty
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");  // the start of the message; %1 stands for the report path

    const QByteArray good = "VELK informe 1\ntipo: lista\ntabla: Libros\ntítulo: T\nlínea: Autor: | Autor\n";
    // No contents are given, so "FichLibro.rpt" is never written to the temporary folder and is
    // missing.
    QTest::newRow("missing report file") << sampleDb << "FichLibro.rpt" << QByteArray() << ""
                                         << "No se encuentra el archivo de informe «%1».";
    QTest::newRow("malformed report file") << sampleDb << "mal.rpt" << QByteArray("VELK informe 1\ntipo: tabla\n") << ""
                                           << "El archivo de informe «%1» no es válido, línea 2:";
    // The explicit length keeps the embedded zero bytes, which a plain C string would cut off.
    QTest::newRow("another program's report file") << sampleDb << "crystal.rpt" << QByteArray("\xD0\xCF\x11\xE0\0\0", 6) << ""
                                                   << "El archivo de informe «%1» no es válido: es un archivo binario";
    QTest::newRow("report names an unknown field") << sampleDb << "campo.rpt" << good + "línea: X: | Signatura\n" << ""
                                                   << "El archivo de informe «%1» usa en la línea 6 el campo «Signatura»";
    // The bare apostrophe ends the text after "L", leaving "Esprit*'" where an operator was due.
    // Unlike the selection test, this parse error reaches the user through the control.
    QTest::newRow("formula with a bare apostrophe") << sampleDb << "sample:libros.rpt" << QByteArray()
                                                    << "{Libros.Título} like '*L'Esprit*'"
                                                    << "La fórmula de selección no es válida: se esperaba «and»";
    QTest::newRow("formula on the other table") << sampleDb << "sample:libros.rpt" << QByteArray() << "{Revistas.Título} like '*a*'"
                                                << "La fórmula de selección nombra la tabla «Revistas» (posición 1), pero el informe lee la tabla «Libros».";
    QTest::newRow("formula on an unknown field") << sampleDb << "sample:libros.rpt" << QByteArray() << "{Libros.Signatura} like '*a*'"
                                                 << "La tabla «Libros» no tiene el campo «Signatura»";
    QTest::newRow("number against a text field") << sampleDb << "sample:libros.rpt" << QByteArray() << "{Libros.Título}=5"
                                                 << "La fórmula de selección compara con un número el campo «Título»";
    QTest::newRow("malformed pattern") << sampleDb << "sample:libros.rpt" << QByteArray() << "{Libros.Título} like '*[abc*'"
                                       << "El patrón «*[abc*» de la fórmula de selección (posición 17) no es válido";
    // The report itself loads; the failure comes from reading data, and the message names the
    // report path.
    QTest::newRow("missing database") << QStringLiteral("/no/existe/VELK.mdb") << "sample:libros.rpt" << QByteArray() << ""
                                      << "No se pueden leer los datos del informe «%1»:";
}

void ReportControlTest::failuresGiveTheirMessageAndNothingElse()
{
    QFETCH(QString, database);
    QFETCH(QString, report);
    QFETCH(QByteArray, contents);
    QFETCH(QString, formula);
    QFETCH(QString, message);

    // "sample:" is 7 characters long. The sample rows all carry empty contents, so nothing is
    // written over the sample reports.
    const QString path = report.startsWith(u"sample:") ? sampleReport(report.sliced(7)) : dir_.filePath(report);
    if (!contents.isEmpty()) {
        // The QFile closes when this block ends, so the contents are on disk before the control
        // reads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    ReportControl control(database, booksTitle, screen_);
    control.setReportFile(path);
    control.setSelectionFormula(formula);
    control.run();

    QCOMPARE(control.runCount(), 1);
    QVERIFY(!control.preview());
    QCOMPARE(messages_.size(), 1);
    // Only messages holding %1 receive the path, in native separators, as the control prints it.
    const QString expected = message.contains(QStringLiteral("%1")) ? message.arg(QDir::toNativeSeparators(path)) : message;
    QVERIFY2(messages_.first().text.startsWith(expected), qPrintable(messages_.first().text));
    QCOMPARE(messages_.first().title, booksTitle);
    QCOMPARE(messages_.first().icon, forms::MessageIcon::Warning);
    QVERIFY(!control.preview());
    QVERIFY(openPreviews().isEmpty());

    // Rendering to PDF after a failed run repeats the same message and creates no file.
    const QString pdf = dir_.filePath(QStringLiteral("failed.pdf"));
    QVERIFY(!control.renderToPdf(pdf));
    QCOMPARE(messages_.size(), 2);
    QCOMPARE(messages_.last().text, messages_.first().text);
    QVERIFY(!QFile::exists(pdf));
}

void ReportControlTest::printingWithoutPrinterSaysSoAndSavingStillWorks()
{
    // With a printer present, printReport would open a dialog and wait, so the test only runs on
    // machines without one.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this machine has a printer; printing would open the print dialog");
    ReportControl control(sampleDb, booksTitle, screen_);
    control.setReportFile(sampleReport("FichLibro.rpt"));
    control.setSelectionFormula(QStringLiteral("{Libros.IdFicha}=57"));
    control.run();
    ReportPreviewWindow* preview = control.preview();
    QVERIFY(preview);

    preview->printReport();
    QCOMPARE(messages_.size(), 1);
    // The expected text depends on whether the print service is running, so it is built by the
    // same functions.
    QCOMPARE(messages_.first().text, noPrinterText(printServiceRunning()));
    QCOMPARE(messages_.first().title, booksTitle);
    // Reporting the missing printer does not close the preview.
    QVERIFY(preview->isVisible());

    const QString pdf = dir_.filePath(QStringLiteral("desde-la-vista.pdf"));
    // Saving to PDF needs no printer and adds no message.
    QVERIFY(preview->savePdfTo(pdf));
    QCOMPARE(messages_.size(), 1);
    QVERIFY(QFile::exists(pdf));

    const QString nowhere = QStringLiteral("/no/existe/carpeta/informe.pdf");
    QVERIFY(!preview->savePdfTo(nowhere));
    QCOMPARE(messages_.size(), 2);
    // The message names the missing folder, with its absolute path, not the file name.
    QCOMPARE(messages_.last().text, QStringLiteral("No existe la carpeta «%1».").arg(QDir::toNativeSeparators(QFileInfo(nowhere).absolutePath())));

    // Everything above has already run; only the text check below needs this requirement.
    VELK_REQUIRE_PDFTOTEXT();
    // "N° ficha: 57" joins the sheet's caption with record 57's number, so the saved PDF holds the
    // selected record.
    QVERIFY(testing::flattened(testing::pdfPages(pdf).join(u' ')).contains(QStringLiteral("N° ficha: 57")));
}

QTEST_MAIN(ReportControlTest)
#include "tst_report_control.moc"
