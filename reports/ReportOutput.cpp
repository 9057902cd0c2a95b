#include "ReportOutput.h"

#include "ReportProgress.h"
#include "MessageBox.h"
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
    std::optional<core::Result<ReportRenderer::Outcome>> written;
    runWithProgress(parent, {run.title, QStringLiteral("Guardando la página %1 de %2…")}, monitor, [&] {
        written = writeReportPdf(run, pdfPath, monitor);
    });
    if (!written->has_value()) {
        warn(parent, run, written->error().message);
        return OutputEnd::Failed;
    }
    return written->value().end == ReportRenderer::End::Done ? OutputEnd::Done : OutputEnd::Cancelled;
}

OutputEnd printPages(QWidget* parent, const ReportRun& run, QPrinter& printer)
{
    WorkMonitor monitor;
    ReportRenderer::Outcome printed{ReportRenderer::End::DeviceFailed, 0};
    runWithProgress(parent, {run.title, QStringLiteral("Imprimiendo la página %1 de %2…")}, monitor, [&] {
        ReportRenderer renderer(run.report, run.printDate);
        printed = renderer.render(&printer, run.pages, monitor);
    });
    switch (printed.end) {
    case ReportRenderer::End::Done:
        return OutputEnd::Done;
    case ReportRenderer::End::Cancelled:
        return OutputEnd::Cancelled;
    case ReportRenderer::End::DeviceFailed:
        break;
    }
    warn(parent, run, QStringLiteral("No se pudo imprimir el informe en la impresora «%1».").arg(printer.printerName()));
    return OutputEnd::Failed;
}

}  // namespace reports
