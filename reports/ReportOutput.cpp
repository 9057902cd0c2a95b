/*
 * Saves and prints a prepared report on a worker thread, with a progress dialog run by
 * runWithProgress. Each function gives the work a WorkMonitor, lets it store its result in a local
 * captured by reference, and turns that result into the caller's ending. savePdfFile shows a write
 * error as a warning. printPages first finds every page, then keeps the pages the printer settings
 * ask for, and leaves the painting to the print service.
 */
#include "ReportOutput.h"

#include "MessageBox.h"
#include "PrintPlan.h"
#include "PrintService.h"
#include "ReportProgress.h"
#include "ReportPdf.h"
#include "ReportRenderer.h"

#include <QPrinter>

#include <optional>

namespace reports {
namespace {

void warn(QWidget* parent, const ReportRun& run, const QString& text)
{
    forms::showMessage(parent, {text, run.title, forms::MessageIcon::Warning});
}

}  // namespace

OutputEnd savePdfFile(QWidget* parent, const ReportRun& run, const QString& pdfPath)
{
    WorkMonitor monitor;
    // Stays empty until the work stores the writer's result; it is read only after runWithProgress
    // returns.
    std::optional<core::Result<ReportRenderer::Outcome>> written;
    runWithProgress(parent, {run.title, QStringLiteral("Guardando la página %1 de %2…")}, monitor, [&] {
        written = writeReportPdf(run, pdfPath, monitor);
    });
    if (!written->has_value()) {
        warn(parent, run, written->error().message);
        return OutputEnd::Failed;
    }
    // A result that was written either finished or was cancelled by the reader; anything but Done
    // counts as Cancelled.
    return written->value().end == ReportRenderer::End::Done ? OutputEnd::Done : OutputEnd::Cancelled;
}

JobFate printPages(QWidget* parent, const ReportRun& run, QPrinter& printer, ReportRenderer::Placement placement)
{
    WorkMonitor monitor;
    JobFate fate;
    const ProgressTexts texts{run.title, QStringLiteral("Imprimiendo la página %1 de %2…"),
                              QStringLiteral("Enviando el informe a la impresora…")};
    runWithProgress(parent, texts, monitor, [&] {
        ReportRenderer renderer(run.report, run.printDate, run.page);
        // A local pagination that findAllPages fills in and paintPages then uses.
        Pagination pagination = run.pages;
        // false here means the reader cancelled while pages were being found.
        if (!renderer.findAllPages(pagination, monitor)) {
            fate = {JobFate::Kind::Cancelled, {}};
            return;
        }
        // Ranges count only when the reader chose a page range; empty ranges mean every page.
        const QPageRanges ranges = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
        const std::vector<int> pages =
            chosenPages(ranges, printer.pageOrder() == QPrinter::LastPageFirst, pagination.pageCount());
        // Example: a chosen range of 5–6 on a 3-page report leaves no pages, and the job fails
        // with "el informe tiene 3 páginas".
        if (pages.empty()) {
            fate = {JobFate::Kind::Failed, QStringLiteral("ninguna de las páginas elegidas existe (el informe tiene %1)")
                                               .arg(pagination.pageCount() == 1 ? QStringLiteral("una página")
                                                                                : QStringLiteral("%1 páginas").arg(pagination.pageCount()))};
            return;
        }
        // The service gives the device to paint on, and its fate becomes the result of the whole
        // print.
        fate = printThroughService(printer, [&](QPagedPaintDevice* device) {
            return renderer.paintPages(device, pagination, pages, monitor, placement);
        }, monitor);
    });
    return fate;
}

}  // namespace reports
