// The preview and the outputs of a report: the pages the preview shows are the pages of the PDF
// file (count and texts, read back with pdftotext); the pages found on the preview's own thread
// are those of one run through the report; writing a PDF reports its progress to the end, shows
// it in a modal window, and stops on "Cancelar" only (not on Return or a close meant for another
// window), leaving no file behind, any file of that name as it was, nothing in the temporary
// folder, and the preview saying so. A folder that cannot take the file is told as such before
// any page is painted, or before any byte of the file is written once its size is known; a write
// that fails stops the painting at once.
#include "MessageBox.h"
#include "PdfText.h"
#include "ProgressWindow.h"
#include "ReportFixtures.h"
#include "ReportPdf.h"
#include "ReportPreviewWindow.h"
#include "ReportProgress.h"
#include "ReportRenderer.h"
#include "SaveFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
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

// The progress window of the work under way, once it shows.
forms::ProgressWindow* progressDialog()
{
    return qobject_cast<forms::ProgressWindow*>(QApplication::activeModalWidget());
}

int barValue(forms::ProgressWindow* window)
{
    return window->findChild<QProgressBar*>()->value();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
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
    void returnAndCloseDoNotCancelTheSave();
    void dialogShowsTheProgressToItsEnd();
    void folderThatCannotTakeTheFile_data();
    void folderThatCannotTakeTheFile();
    void failingWriteStopsThePainting();

private:
    ReportPreviewWindow* preview(std::shared_ptr<const PreparedReport> run);
    QTemporaryDir dir_;
    QTemporaryDir temporary_;  // the system's temporary folder, for the parts
    QStringList messages_;
    std::unique_ptr<QWidget> screen_;
};

void ReportOutputTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(temporary_.isValid());
    qputenv("TMPDIR", QFile::encodeName(temporary_.path()));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));  // as the program runs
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
    setFolderStateForTests({});
    QCOMPARE(filesIn(temporary_.path()), QStringList());  // no part outlives its save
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
    QCOMPARE(monitor.progress().stage, WorkMonitor::Stage::Writing);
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
        forms::ProgressWindow* dialog = progressDialog();
        if (!dialog || barValue(dialog) < 3)
            return;
        modal = dialog->windowModality() == Qt::ApplicationModal && dialog->isVisible();
        look.stop();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    look.start(20);
    QVERIFY(!window->savePdfTo(pdf));

    QVERIFY(modal);
    QVERIFY(!look.isActive());  // it was cancelled, not finished
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"informe.pdf"});
    QCOMPARE(readFile(pdf), oldContents);
    QVERIFY(window->isVisible());
    QCOMPARE(window->statusText(),
             QStringLiteral("Guardado cancelado: «%1» no se ha escrito ni cambiado.").arg(QDir::toNativeSeparators(pdf)));
}

// Return, Escape and Alt+F4 while the file is saved reach the progress window (the window the
// reader aimed at is behind it): the save goes on to its end.
void ReportOutputTest::returnAndCloseDoNotCancelTheSave()
{
    QString error;
    const auto run = longRun(30, &error);
    QVERIFY2(run, qPrintable(error));
    ReportPreviewWindow* window = preview(run);
    const QString pdf = dir_.filePath(QStringLiteral("a-pesar-de-todo.pdf"));
    setProgressDialogDelay(std::chrono::milliseconds(0));
    bool given = false;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        forms::ProgressWindow* dialog = progressDialog();
        if (!dialog)
            return;
        look.stop();
        dialog->cancelButton()->setFocus();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(dialog->cancelButton(), key);
        dialog->close();
        given = dialog->isVisible() && !dialog->cancelled();
    });
    look.start(0);
    QVERIFY2(window->savePdfTo(pdf), qPrintable(messages_.join(u'\n')));
    QVERIFY(given);
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(window->statusText(), QStringLiteral("Informe guardado en «%1».").arg(QDir::toNativeSeparators(pdf)));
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
        forms::ProgressWindow* dialog = progressDialog();
        if (!dialog)
            return;
        look.stop();
        auto* bar = dialog->findChild<QProgressBar*>();
        connect(bar, &QProgressBar::valueChanged, this, [&, bar](int value) {
            lastValue = value;
            lastMaximum = bar->maximum();
        });
    });
    look.start(0);
    QVERIFY2(window->savePdfTo(dir_.filePath(QStringLiteral("progreso.pdf"))), qPrintable(messages_.join(u'\n')));

    const int pages = countPages(run);
    QCOMPARE(lastMaximum, pages);
    QCOMPARE(lastValue, pages);
}

// What the system says of the folders (tests cannot fill a disk or make one read-only), and the
// message the reader gets: at once when the folder tells before any work, or once the parts are
// painted and their size is known. Either way nothing is written there.
void ReportOutputTest::folderThatCannotTakeTheFile_data()
{
    QTest::addColumn<QString>("folder");     // "target" or "temporary": the one in trouble
    QTest::addColumn<QString>("trouble");    // "read-only", "closed", "full", "too small"
    QTest::addColumn<bool>("painted");       // whether the pages were painted before it showed
    QTest::addColumn<QString>("message");    // %1 the folder
    QTest::newRow("read-only folder") << "target" << "read-only" << false
        << "La carpeta «%1» es de solo lectura: no se puede guardar allí el informe. Elija otra carpeta.";
    QTest::newRow("folder closed to the reader") << "target" << "closed" << false
        << "No tiene permiso para escribir en la carpeta «%1». Elija otra carpeta.";
    QTest::newRow("full disk") << "target" << "full" << false
        << "No queda espacio en la carpeta «%1» para guardar el informe. Libere espacio o elija otra carpeta.";
    QTest::newRow("disk with less room than the file") << "target" << "too small" << true
        << "No queda espacio en la carpeta «%1» para guardar el informe: hacen falta %2 y quedan 1,0 kB. Libere espacio o "
           "elija otra carpeta.";
    QTest::newRow("full temporary folder") << "temporary" << "full" << false
        << "No queda espacio en la carpeta temporal del sistema «%1» para guardar el informe. Libere espacio en ella.";
}

void ReportOutputTest::folderThatCannotTakeTheFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, trouble);
    QString error;
    const auto run = longRun(3, &error);
    QVERIFY2(run, qPrintable(error));
    QTemporaryDir target;
    const QString troubled = folder == u"target" ? target.path() : QDir::tempPath();
    setFolderStateForTests([&](const QString& asked) {
        FolderState state{true, false, true, qint64(1) << 40};
        if (QDir(asked) != QDir(troubled))
            return state;
        state.readOnly = trouble == u"read-only";
        state.writable = trouble != u"closed" && trouble != u"read-only";
        state.freeBytes = trouble == u"full" ? 0 : trouble == u"too small" ? 1024 : state.freeBytes;
        return state;
    });
    WorkMonitor monitor;
    const auto written = writeReportPdf(ReportRun{run, printDate, booksTitle, {}, 2}, target.filePath(QStringLiteral("informe.pdf")),
                                        monitor);
    QVERIFY(!written.has_value());
    QFETCH(QString, message);
    QFETCH(bool, painted);
    const QString shownFolder = QDir::toNativeSeparators(troubled);
    if (painted) {
        QVERIFY(monitor.progress().stage == WorkMonitor::Stage::Painting);
        QCOMPARE(monitor.progress().done, monitor.progress().total);
        const QRegularExpression size(QStringLiteral("hacen falta (\\d+,\\d [kM]B) "));
        const QRegularExpressionMatch needed = size.match(written.error().message);
        QVERIFY2(needed.hasMatch(), qPrintable(written.error().message));
        QCOMPARE(written.error().message, message.arg(shownFolder, needed.captured(1)));
    } else {
        QCOMPARE(monitor.progress().done, 0);  // told before any page was painted
        QCOMPARE(written.error().message, message.arg(shownFolder));
    }
    QCOMPARE(filesIn(target.path()), QStringList());
}

// A write that fails (here to /dev/full, whose every write finds no space) stops the painting at
// once rather than after the last page.
void ReportOutputTest::failingWriteStopsThePainting()
{
    QString error;
    const auto run = longRun(30, &error);
    QVERIFY2(run, qPrintable(error));
    QFile full(QStringLiteral("/dev/full"));
    QVERIFY(full.open(QIODevice::WriteOnly));
    ReportRenderer renderer(run, printDate);
    const Pagination pages = allPages(renderer);
    QVERIFY(pages.pageCount() > 20);
    WorkMonitor monitor;
    bool failed = false;
    const ReportRenderer::Outcome outcome =
        writePdfPages(full, ReportRun{run, printDate, booksTitle, pages}, pages, 0, pages.pageCount(), monitor, &failed);
    QVERIFY(failed);
    QCOMPARE(outcome.end, ReportRenderer::End::DeviceFailed);
    QVERIFY2(monitor.progress().done < pages.pageCount() / 2, qPrintable(QString::number(monitor.progress().done)));
}

QTEST_MAIN(ReportOutputTest)
#include "tst_report_output.moc"
