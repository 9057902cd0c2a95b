// Printing through a real print service: a CUPS scheduler of the test's own with a cups-pdf queue
// (CupsScheduler.h). What the service took is read back from the file it keeps of the job; what
// the queue printed, from cups-pdf's file (whose text comes out scrambled through PostScript: its
// sheets are counted and told apart). What reaches the paper is what the preview shows,
// as the dialog chose it: every page and every record, a range of pages, copies, another paper
// (the report laid out again for it, or scaled whole onto a small one). A job that does not reach
// the printer (a printer refusing jobs, a service that stopped) is told as such and never as
// sent; a stopped printer keeps the job in its queue, and says so; a cancelled print sends nothing.
#include "CupsScheduler.h"
#include "MessageBox.h"
#include "PdfText.h"
#include "PrintFate.h"
#include "ProgressWindow.h"
#include "ReportFixtures.h"
#include "ReportPreviewWindow.h"
#include "ReportProgress.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace reports;
using namespace reports::testing;

namespace {

const QString booksTitle = QStringLiteral("VELK - Impresión de fichas de libros");
const QString queue = CupsScheduler::kQueue;

// The record numbers of a report, as its pages print them.
QStringList recordNumbers(const PreparedReport& report)
{
    const int field = report.records.fieldIndex(QStringLiteral("IdFicha"));
    QStringList numbers;
    for (int record = 0; record < report.records.recordCount(); ++record)
        numbers << QStringLiteral("N° ficha: %1").arg(report.records.text(record, field));
    return numbers;
}

QString footer(int page, int pages)
{
    return QStringLiteral("Página %1 de %2").arg(page).arg(pages);
}

}  // namespace

class ReportPrintingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printedAsAsked_data();
    void printedAsAsked();
    void dialogOffersThePagesAndPrintsTheChosenOnes_data();
    void dialogOffersThePagesAndPrintsTheChosenOnes();
    void jobThatDoesNotGoIsNeverSent_data();
    void jobThatDoesNotGoIsNeverSent();
    void cancelledPrintSendsNothing();
    void nothingToPrintOnSaysWhy_data();
    void nothingToPrintOnSaysWhy();

private:
    struct Printed {
        QStringList taken;   // the pages the service took, as text
        QStringList sheets;  // the sheets the queue printed, as scrambled text
        QMap<QString, QString> job;  // the job's attributes
    };
    ReportPreviewWindow* preview(std::shared_ptr<const PreparedReport> run);
    Printed printed();

    CupsScheduler cups_;
    QString notStarted_;
    std::shared_ptr<const PreparedReport> books_;
    QStringList messages_;
    std::unique_ptr<QWidget> screen_;
    int outputsBefore_ = 0;
};

void ReportPrintingTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    forms::setMessageSink([this](const forms::Message& m) { messages_ << m.text; });
    notStarted_ = cups_.start();
    QVERIFY2(notStarted_.isEmpty(), qPrintable(QStringLiteral("No CUPS scheduler for the test: ") + notStarted_));
    QString error;
    books_ = sampleRun(QStringLiteral("libros.rpt"), QString(), &error);
    QVERIFY2(books_, qPrintable(error));
}

void ReportPrintingTest::init()
{
    QVERIFY2(notStarted_.isEmpty(), qPrintable(notStarted_));
    messages_.clear();
    setProgressDialogDelay(std::chrono::milliseconds(400));
    screen_ = std::make_unique<QWidget>();
    if (!cups_.running())
        QVERIFY2(cups_.restart().isEmpty(), qPrintable(cups_.errorLog()));
    QVERIFY2(cups_.tool(QStringLiteral("cupsaccept"), {queue}) && cups_.tool(QStringLiteral("cupsenable"), {queue}),
             qPrintable(cups_.lastToolOutput()));
    outputsBefore_ = int(cups_.outputs().size());
}

void ReportPrintingTest::cleanup()
{
    screen_.reset();
    // A job left in a stopped printer's queue goes, so that it prints nothing later.
    cups_.tool(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
}

ReportPreviewWindow* ReportPrintingTest::preview(std::shared_ptr<const PreparedReport> run)
{
    auto* window = new ReportPreviewWindow(std::move(run), booksTitle, printDate, screen_.get());
    window->show();
    return window;
}

// The one job printed since the test function began, once it has ended; nothing when none was.
ReportPrintingTest::Printed ReportPrintingTest::printed()
{
    const auto ended = [this] { return cups_.jobCount(true) == 0 && cups_.outputs().size() > outputsBefore_; };
    if (!QTest::qWaitFor(ended, 120000))
        return {};
    return {pdfPages(cups_.spooledFiles().constLast(), TextOrder::Drawn), pdfPages(cups_.outputs().constLast()), cups_.newestJob()};
}

void ReportPrintingTest::printedAsAsked_data()
{
    QTest::addColumn<QString>("paper");       // empty: the report's own
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("from");            // 0: every page
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("laidOutAgain");   // on the printer's paper; else each page scaled onto it
    QTest::newRow("the whole list") << "" << false << 0 << 0 << 1 << false << true;
    QTest::newRow("pages 2 to 3") << "" << false << 2 << 3 << 1 << false << true;
    QTest::newRow("landscape") << "" << true << 0 << 0 << 1 << false << true;
    QTest::newRow("Letter") << "Letter" << false << 0 << 0 << 1 << false << true;
    QTest::newRow("A5") << "A5" << false << 0 << 0 << 1 << false << true;
    QTest::newRow("A6, too small to lay out again") << "A6" << false << 0 << 0 << 1 << false << false;
    QTest::newRow("two copies, collated") << "" << false << 4 << 5 << 2 << true << true;
    QTest::newRow("two copies, not collated") << "" << false << 4 << 5 << 2 << false << true;
}

void ReportPrintingTest::printedAsAsked()
{
    VELK_REQUIRE_PDFTOTEXT();
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, laidOutAgain);
    ReportPreviewWindow* window = preview(books_);
    QTRY_VERIFY_WITH_TIMEOUT(window->pageCountFinal(), 60000);
    const QPageLayout ownPage = window->pageLayout();

    // The printer as the dialog leaves it.
    QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    printer.setDocName(booksTitle);
    QPageLayout paperPage = ownPage;
    if (!paper.isEmpty())
        paperPage.setPageSize(QPageSize(paper == u"Letter" ? QPageSize::Letter : paper == u"A5" ? QPageSize::A5 : QPageSize::A6));
    if (landscape)
        paperPage.setOrientation(QPageLayout::Landscape);
    QVERIFY(printer.setPageLayout(paperPage));
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    window->printOn(printer);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
    QCOMPARE(window->statusText(), printStatusText({JobFate::Kind::Sent, {}}, queue));

    // The preview shows the pages as they went to the paper.
    QTRY_VERIFY_WITH_TIMEOUT(window->pageCountFinal(), 60000);
    QVERIFY(window->pageLayout().isEquivalentTo(laidOutAgain ? paperPage : ownPage));
    const int pages = window->pageCount();
    const int first = from > 0 ? from : 1;
    const int last = from > 0 ? to : pages;
    const Printed job = printed();
    QVERIFY2(!job.taken.isEmpty(), qPrintable(cups_.errorLog()));
    // The pages chosen, each whole, its foot included; every record on them.
    QCOMPARE(job.taken.size(), last - first + 1);
    for (int page = first; page <= last; ++page)
        QVERIFY2(flattened(job.taken[page - first]).endsWith(footer(page, pages)), qPrintable(job.taken[page - first].right(200)));
    if (from == 0) {
        const QString all = flattened(job.taken.join(u' '));
        for (const QString& number : recordNumbers(*books_))
            QVERIFY2(all.contains(number), qPrintable(number + QStringLiteral(" is missing")));
    }
    // The copies asked for. The queue makes collated copies itself (its filters do); others it
    // leaves to the printer, and a PDF has but one: then there are as many sheets as pages.
    QCOMPARE(job.job.value(QStringLiteral("copies"), QStringLiteral("1")), QString::number(copies));
    QCOMPARE(job.job.value(QStringLiteral("Collate"), QStringLiteral("false")).toLower(),
             copies > 1 && collate ? QStringLiteral("true") : QStringLiteral("false"));
    const int span = last - first + 1;
    if (!collate)
        copies = 1;
    // The sheets in the order asked for: a sheet is the same as another only where it is a copy
    // of the same page.
    QCOMPARE(job.sheets.size(), span * copies);
    for (int sheet = 0; sheet < job.sheets.size(); ++sheet)
        for (int other = sheet + 1; other < job.sheets.size(); ++other) {
            const bool samePage = collate ? sheet % span == other % span : sheet / copies == other / copies;
            QVERIFY2((job.sheets[sheet] == job.sheets[other]) == samePage, qPrintable(QStringLiteral("sheets %1 and %2").arg(sheet + 1).arg(other + 1)));
        }
}

// The dialog itself: it offers the pages the report has, and the pages chosen in it are printed,
// whether as a range or as a list typed in its "Páginas" field.
void ReportPrintingTest::dialogOffersThePagesAndPrintsTheChosenOnes_data()
{
    QTest::addColumn<QString>("list");      // typed in "Páginas"; empty: the range "desde 2 hasta 3"
    QTest::addColumn<QList<int>>("pages");  // printed
    QTest::newRow("from 2 to 3") << "" << QList<int>{2, 3};
    QTest::newRow("a list of pages") << "2-3,5" << QList<int>{2, 3, 5};
    QTest::newRow("a list that is not one") << "dos y tres" << QList<int>{};
}

void ReportPrintingTest::dialogOffersThePagesAndPrintsTheChosenOnes()
{
    VELK_REQUIRE_PDFTOTEXT();
    QFETCH(QString, list);
    QFETCH(QList<int>, pages);
    ReportPreviewWindow* window = preview(books_);
    QTRY_VERIFY_WITH_TIMEOUT(window->pageCountFinal(), 60000);
    const int count = window->pageCount();

    int offered = -1;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look.stop();
        auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        offered = to ? to->maximum() : -1;
        if (list.isEmpty()) {
            dialog->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
            dialog->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
            to->setValue(3);
        } else {
            dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"))->setChecked(true);
            dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"))->setText(list);
        }
        dialog->accept();
    });
    look.start(20);
    const int jobsBefore = cups_.jobCount(false);
    window->printReport();
    QCOMPARE(offered, count);
    if (pages.isEmpty()) {  // told, and nothing printed
        QCOMPARE(messages_, QStringList{notAPageListText(list)});
        QCOMPARE(cups_.jobCount(false), jobsBefore);
        return;
    }
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
    QCOMPARE(window->statusText(), printStatusText({JobFate::Kind::Sent, {}}, queue));
    const Printed job = printed();
    QCOMPARE(job.taken.size(), pages.size());
    QCOMPARE(job.sheets.size(), pages.size());
    for (int page = 0; page < job.taken.size(); ++page)
        QVERIFY2(flattened(job.taken[page]).endsWith(footer(pages[page], count)), qPrintable(job.taken[page].right(200)));
}

void ReportPrintingTest::jobThatDoesNotGoIsNeverSent_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<int>("fate");  // JobFate::Kind
    QTest::newRow("printer refusing jobs") << "cupsreject" << int(JobFate::Kind::Refused);
    QTest::newRow("service stopped while the dialog is open") << "stop" << int(JobFate::Kind::ServiceDown);
    QTest::newRow("printer stopped") << "cupsdisable" << int(JobFate::Kind::Waiting);
}

void ReportPrintingTest::jobThatDoesNotGoIsNeverSent()
{
    QFETCH(QString, trouble);
    QFETCH(int, fate);
    QString error;
    const auto record = sampleRun(QStringLiteral("FichLibro.rpt"), QStringLiteral("{Libros.IdFicha}=57"), &error);
    QVERIFY2(record, qPrintable(error));
    ReportPreviewWindow* window = preview(record);
    QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    printer.setDocName(booksTitle);
    const int jobsBefore = cups_.jobCount(false);
    if (trouble == u"stop")
        QVERIFY(cups_.stop());
    else
        QVERIFY2(cups_.tool(trouble, {queue}), qPrintable(cups_.lastToolOutput()));

    window->printOn(printer);
    const JobFate expected = JobFate::Kind(fate) == JobFate::Kind::Refused ? refused(Refusal::NotAccepting)
                                                                           : JobFate{JobFate::Kind(fate), {}};
    QCOMPARE(messages_, QStringList{printMessageText(expected, queue)});
    QCOMPARE(window->statusText(), printStatusText(expected, queue));
    QVERIFY(!window->statusText().contains(QStringLiteral("enviado")));
    QVERIFY(window->isVisible());
    if (trouble == u"stop")
        QVERIFY2(cups_.restart().isEmpty(), qPrintable(cups_.errorLog()));
    // A stopped printer holds the job in its queue; otherwise there is no job at all.
    QCOMPARE(cups_.jobCount(false), jobsBefore + (trouble == u"cupsdisable" ? 1 : 0));
    QCOMPARE(cups_.jobCount(true), trouble == u"cupsdisable" ? 1 : 0);
}

void ReportPrintingTest::cancelledPrintSendsNothing()
{
    QString error;
    const auto run = longRun(20, &error);
    QVERIFY2(run, qPrintable(error));
    ReportPreviewWindow* window = preview(run);
    QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    printer.setDocName(booksTitle);
    const int jobsBefore = cups_.jobCount(false);
    setProgressDialogDelay(std::chrono::milliseconds(0));
    bool cancelledWhilePainting = false;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<forms::ProgressWindow*>(QApplication::activeModalWidget());
        const QLabel* text = dialog ? dialog->findChild<QLabel*>() : nullptr;
        if (!text || !text->text().startsWith(QStringLiteral("Imprimiendo la página ")))
            return;
        look.stop();
        cancelledWhilePainting = true;
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    look.start(5);
    window->printOn(printer);
    QVERIFY(cancelledWhilePainting);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
    QCOMPARE(window->statusText(), printStatusText({JobFate::Kind::Cancelled, {}}, queue));
    QCOMPARE(cups_.jobCount(false), jobsBefore);
}

void ReportPrintingTest::nothingToPrintOnSaysWhy_data()
{
    QTest::addColumn<bool>("serviceRunning");
    QTest::newRow("no printer installed") << true;
    QTest::newRow("print service not running") << false;
}

void ReportPrintingTest::nothingToPrintOnSaysWhy()
{
    QFETCH(bool, serviceRunning);
    ReportPreviewWindow* window = preview(books_);
    if (serviceRunning)
        QVERIFY2(cups_.tool(QStringLiteral("lpadmin"), {"-x", queue}), qPrintable(cups_.lastToolOutput()));
    else
        QVERIFY(cups_.stop());
    window->printReport();
    QCOMPARE(messages_, QStringList{noPrinterText(serviceRunning)});
    QVERIFY(window->statusText().isEmpty());
    if (!serviceRunning)
        QVERIFY2(cups_.restart().isEmpty(), qPrintable(cups_.errorLog()));
    else
        QVERIFY2(cups_.addQueue(), qPrintable(cups_.lastToolOutput()));
}

QTEST_MAIN(ReportPrintingTest)
#include "tst_report_printing.moc"
