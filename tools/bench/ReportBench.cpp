// velk-report-bench: how soon the list report of a whole catalogue of 50,000 books starts, and
// what printing it costs. With the table already read (as the books screen has it when the reader
// presses "Imprimir" with no criterion), it measures in one run:
//  - the time from the run of the list report (libros.rpt, empty formula) to its first page
//    painted in the preview;
//  - the time to write the whole report as a PDF file;
//  - the peak resident memory of the process through both.
// It prints them with their goals and writes them to the benchmarks' figures file, replacing only
// its own keys.
#include "BenchFigures.h"
#include "Database.h"
#include "MessageBox.h"
#include "ProcessMemory.h"
#include "ReportControl.h"
#include "ReportPageView.h"
#include "ReportPreviewWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

const QString booksTitle = QStringLiteral("VELK - Impresión de fichas de libros");
constexpr int kWaitAtMostMs = 600'000;

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs the event loop until `done` holds (checked whenever a signal of `sender` arrives) or a
// long while has passed; false in the second case.
template <class Sender, class Signal, class Done>
bool waitFor(Sender* sender, Signal signal, Done done)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(kWaitAtMostMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    core::keepFreedMemoryForReuse();  // as the program's start-up
    QApplication app(argc, argv);
    bool failed = false;
    const QString file = bench::benchCatalogue(&failed);
    if (file.isEmpty())
        return failed ? 1 : 0;
    QStringList messages;
    forms::setMessageSink([&](const forms::Message& m) { messages << m.text; });

    // The books screen holds the whole table when "Imprimir" is pressed.
    const auto books = jet::openRecordSource(file, QStringLiteral("Libros"));
    if (!books) {
        std::printf("Error: %s\n", qPrintable(books.error().message));
        return 1;
    }
    std::printf("Archivo: %s (%d fichas); informe libros.rpt sin fórmula\n\n", qPrintable(file), books.value().recordCount());

    QWidget screen;
    reports::ReportControl control(file, booksTitle, &screen);
    control.setReportFile(QDir(VELK_SAMPLE_DIR).filePath(QStringLiteral("libros.rpt")));
    control.setSelectionFormula(QString());

    // First page.
    QElapsedTimer clock;
    double firstPageMs = -1;
    QObject::connect(&control, &reports::ReportControl::previewShown, &control, [&](reports::ReportPreviewWindow* preview) {
        QObject::connect(preview->pageView(), &reports::ReportPageView::pagePainted, preview, [&](int page) {
            if (page == 0 && firstPageMs < 0)
                firstPageMs = msSince(clock);
        });
    });
    clock.start();
    control.run();  // the preview may come later, once the records are read
    waitFor(&control, &reports::ReportControl::previewShown, [&] { return control.preview() || !messages.isEmpty(); });
    reports::ReportPreviewWindow* preview = control.preview();
    if (!preview) {
        std::printf("Error: %s\n", qPrintable(messages.join(u'\n')));
        return 1;
    }
    waitFor(preview->pageView(), &reports::ReportPageView::pagePainted, [&] { return firstPageMs >= 0; });
    const bool counted = waitFor(preview, &reports::ReportPreviewWindow::pageCountChanged,
                                 [&] { return preview->pageCountFinal(); });
    const double countMs = msSince(clock);
    const int previewPages = preview->pageCount();
    preview->close();
    QApplication::processEvents();
    std::printf("Primera página en la vista previa: %.0f ms  (meta <= 1000; antes ~29000)\n", firstPageMs);
    std::printf("  la vista previa cuenta sus %d páginas en %.0f ms%s\n\n", previewPages, countMs,
                counted ? "" : " (sin terminar)");

    // The whole report as a PDF file.
    const QString pdf = QFileInfo(file).dir().filePath(QStringLiteral("libros-50k.pdf"));
    const double cpuBefore = bench::cpuTimes().self;
    clock.restart();
    const bool written = control.renderToPdf(pdf);
    const double pdfMs = msSince(clock);
    const double pdfCpuMs = (bench::cpuTimes().self - cpuBefore) * 1000;
    if (!written) {
        std::printf("Error: %s\n", qPrintable(messages.join(u'\n')));
        return 1;
    }
    std::printf("Todo el informe en PDF: %.0f ms, %.1f MiB  (meta <= 10000; antes 29000)\n", pdfMs,
                double(QFileInfo(pdf).size()) / (1 << 20));
    std::printf("  tiempo de procesador: %.0f ms en %d núcleos\n", pdfCpuMs, QThread::idealThreadCount());
    QFile::remove(pdf);

    const double peakMib = double(bench::residentKb("VmHWM")) / 1024;
    std::printf("Memoria residente máxima del proceso: %.0f MiB  (meta <= 150; antes 290)\n", peakMib);

    const bench::Figures figures{{QStringLiteral("list_report_first_page_ms"), double(qRound(firstPageMs))},
                                 {QStringLiteral("list_report_whole_pdf_ms"), double(qRound(pdfMs))},
                                 {QStringLiteral("list_report_peak_mib"), double(qRound(peakMib))}};
    if (!bench::updateFigures(figures)) {
        std::printf("No se pudo escribir %s\n", qPrintable(bench::figuresFile()));
        return 1;
    }
    std::printf("Cifras escritas en %s.\n", qPrintable(bench::figuresFile()));
    return 0;
}
