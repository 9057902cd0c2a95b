// The preview and the outputs of a report: the pages the preview shows are the pages of the PDF
// file (count and texts, read back with pdftotext); the pages found on the preview's own thread
// are those of one run through the report; writing a PDF reports its progress to the end, shows
// it in a modal dialog, and stops on "Cancelar" leaving no file behind and any file of that name
// as it was.
#include "MessageBox.h"
#include "PdfText.h"
#include "ReportFixtures.h"
#include "ReportPdf.h"
#include "ReportPreviewWindow.h"
#include "ReportProgress.h"
#include "ReportRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace reports;
using namespace reports::testing;

namespace {

const QString booksTitle = QStringLiteral("VELK - Impresión de fichas de libros");
const QByteArray oldContents = "%PDF-1.4 el informe de ayer\n";

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int countPages(const std::shared_ptr<const PreparedReport>& run)
{
    ReportRenderer renderer(run, printDate);
    return allPages(renderer).pageCount();
}

// The progress dialog of the work under way, once it shows.
ReportProgressDialog* progressDialog()
{
    return qobject_cast<ReportProgressDialog*>(QApplication::activeModalWidget());
}

}  // namespace

class ReportOutputTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void previewPagesAreThePagesOfThePdf_data();
    void previewPagesAreThePagesOfThePdf();
    void previewFindsThePagesOfOneRun();
    void progressReachesItsEnd_data();
    void progressReachesItsEnd();
    void cancelledPdfStopsAndLeavesNoFile_data();
    void cancelledPdfStopsAndLeavesNoFile();
    void cancelInTheDialogStopsTheSave();
    void dialogShowsTheProgressToItsEnd();

private:
    ReportPreviewWindow* preview(std::shared_ptr<const PreparedReport> run);
    QTemporaryDir dir_;
    QStringList messages_;
    std::unique_ptr<QWidget> screen_;
};

void ReportOutputTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    forms::setMessageSink([this](const forms::Message& m) { messages_ << m.text; });
}

void ReportOutputTest::init()
{
    messages_.clear();
    setProgressDialogDelay(std::chrono::milliseconds(400));
    screen_ = std::make_unique<QWidget>();
}

void ReportOutputTest::cleanup()
{
    screen_.reset();  // and its preview windows
}

ReportPreviewWindow* ReportOutputTest::preview(std::shared_ptr<const PreparedReport> run)
{
    auto* window = new ReportPreviewWindow(std::move(run), booksTitle, printDate, screen_.get());
    window->show();
    return window;
}

void ReportOutputTest::previewPagesAreThePagesOfThePdf_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("formula");
    QTest::newRow("books list") << "libros.rpt" << "";
    QTest::newRow("periodicals list") << "revistas.rpt" << "";
    QTest::newRow("every book sheet") << "FichLibro.rpt" << "";
    QTest::newRow("every periodical sheet") << "FichRev.rpt" << "";
}

void ReportOutputTest::previewPagesAreThePagesOfThePdf()
{
    VELK_REQUIRE_PDFTOTEXT();
    QFETCH(QString, report);
    QFETCH(QString, formula);
    QString error;
    const auto run = sampleRun(report, formula, &error);
    QVERIFY2(run, qPrintable(error));
    ReportPreviewWindow* window = preview(run);
    QTRY_VERIFY(window->pageCountFinal());
    const QString pdf = dir_.filePath(QStringLiteral("vista.pdf"));
    QVERIFY2(window->savePdfTo(pdf), qPrintable(messages_.join(u'\n')));

    const QStringList pdfPageTexts = pdfPages(pdf, TextOrder::Drawn);
    QCOMPARE(pdfPageTexts.size(), window->pageCount());
    QVERIFY(window->pageCount() > 1);
    for (int page = 0; page < window->pageCount(); ++page) {
        const QString shown = comparable(window->pageTexts(page).join(u' '));
        const QString printed = comparable(pdfPageTexts[page]);
        qsizetype same = 0;
        while (same < shown.size() && same < printed.size() && shown[same] == printed[same])
            ++same;
        QVERIFY2(shown == printed, qPrintable(QStringLiteral("page %1 differs at «%2» / «%3»")
                                                  .arg(page + 1).arg(shown.mid(same - 20, 60), printed.mid(same - 20, 60))));
    }
}

void ReportOutputTest::previewFindsThePagesOfOneRun()
{
    QString error;
    const auto run = longRun(3, &error);
    QVERIFY2(run, qPrintable(error));
    ReportPreviewWindow* window = preview(run);
    QTRY_VERIFY(window->pageCountFinal());

    ReportRenderer renderer(run, printDate);
    const Pagination pages = allPages(renderer);
    QCOMPARE(window->pageCount(), pages.pageCount());
    for (int page = 0; page < pages.pageCount(); ++page)
        QCOMPARE(window->pageTexts(page), renderer.pageTexts(pages.start(page), page, pages.pageCount()));
}

void ReportOutputTest::progressReachesItsEnd_data()
{
    QTest::addColumn<int>("parts");
    QTest::newRow("in one part") << 1;
    QTest::newRow("in three parts") << 3;
}

void ReportOutputTest::progressReachesItsEnd()
{
    QFETCH(int, parts);
    QString error;
    const auto run = longRun(2, &error);
    QVERIFY2(run, qPrintable(error));
    WorkMonitor monitor;
    const auto written = writeReportPdf(ReportRun{run, printDate, booksTitle, {}, parts}, dir_.filePath(QStringLiteral("entero.pdf")),
                                        monitor);
    QVERIFY2(written.has_value(), qPrintable(written.has_value() ? QString() : written.error().message));
    const int pages = countPages(run);
    QCOMPARE(written.value().end, ReportRenderer::End::Done);
    QCOMPARE(written.value().pages, pages);
    QCOMPARE(monitor.progress().stage, WorkMonitor::Stage::Painting);
    QCOMPARE(monitor.progress().done, pages);
    QCOMPARE(monitor.progress().total, pages);
    if (havePdfToText())
        QCOMPARE(pdfPages(dir_.filePath(QStringLiteral("entero.pdf"))).size(), pages);
}

void ReportOutputTest::cancelledPdfStopsAndLeavesNoFile_data()
{
    QTest::addColumn<bool>("fileThere");  // a file of that name before the run
    QTest::addColumn<bool>("painting");   // cancelled while painting, or before the pages are counted
    QTest::addColumn<int>("parts");
    QTest::newRow("new file, before counting") << false << false << 1;
    QTest::newRow("file there, before counting") << true << false << 1;
    QTest::newRow("new file, while painting") << false << true << 1;
    QTest::newRow("file there, while painting") << true << true << 1;
    QTest::newRow("file there, while painting in parts") << true << true << 2;
}

void ReportOutputTest::cancelledPdfStopsAndLeavesNoFile()
{
    QFETCH(bool, fileThere);
    QFETCH(bool, painting);
    QFETCH(int, parts);
    QString error;
    const auto run = longRun(100, &error);
    QVERIFY2(run, qPrintable(error));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("informe.pdf"));
    if (fileThere)
        QVERIFY(writeFile(pdf, oldContents));
    WorkMonitor monitor;
    if (!painting)
        monitor.cancel();
    std::optional<core::Result<ReportRenderer::Outcome>> written;
    std::unique_ptr<QThread> work(QThread::create([&] {
        written = writeReportPdf(ReportRun{run, printDate, booksTitle, {}, parts}, pdf, monitor);
    }));
    work->start();
    if (painting) {
        QTRY_VERIFY_WITH_TIMEOUT(monitor.progress().stage == WorkMonitor::Stage::Painting && monitor.progress().done >= 3, 60000);
        monitor.cancel();
    }
    QVERIFY(work->wait(60000));

    QVERIFY(written && written->has_value());
    QCOMPARE(written->value().end, ReportRenderer::End::Cancelled);
    if (painting)
        QVERIFY(monitor.progress().done < monitor.progress().total);  // stopped before the end
    else
        QCOMPARE(monitor.progress().done, 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), fileThere ? QStringList{"informe.pdf"} : QStringList());
    if (fileThere)
        QCOMPARE(readFile(pdf), oldContents);
}

void ReportOutputTest::cancelInTheDialogStopsTheSave()
{
    QString error;
    const auto run = longRun(100, &error);
    QVERIFY2(run, qPrintable(error));
    ReportPreviewWindow* window = preview(run);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("informe.pdf"));
    QVERIFY(writeFile(pdf, oldContents));

    setProgressDialogDelay(std::chrono::milliseconds(0));
    bool modal = false;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        ReportProgressDialog* dialog = progressDialog();
        if (!dialog || dialog->value() < 3)
            return;
        modal = dialog->windowModality() == Qt::ApplicationModal && dialog->isVisible();
        look.stop();
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
    look.start(20);
    QVERIFY(!window->savePdfTo(pdf));

    QVERIFY(modal);
    QVERIFY(!look.isActive());  // it was cancelled, not finished
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"informe.pdf"});
    QCOMPARE(readFile(pdf), oldContents);
    QVERIFY(window->isVisible());
}

void ReportOutputTest::dialogShowsTheProgressToItsEnd()
{
    QString error;
    const auto run = longRun(8, &error);
    QVERIFY2(run, qPrintable(error));
    ReportPreviewWindow* window = preview(run);

    setProgressDialogDelay(std::chrono::milliseconds(0));
    int lastValue = -1, lastMaximum = -1;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        ReportProgressDialog* dialog = progressDialog();
        if (!dialog)
            return;
        look.stop();
        connect(dialog->findChild<QProgressBar*>(), &QProgressBar::valueChanged, this, [&, dialog](int value) {
            lastValue = value;
            lastMaximum = dialog->maximum();
        });
    });
    look.start(0);
    QVERIFY2(window->savePdfTo(dir_.filePath(QStringLiteral("progreso.pdf"))), qPrintable(messages_.join(u'\n')));

    const int pages = countPages(run);
    QCOMPARE(lastMaximum, pages);
    QCOMPARE(lastValue, pages);
}

QTEST_MAIN(ReportOutputTest)
#include "tst_report_output.moc"
