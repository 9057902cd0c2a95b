#include "ReportPdf.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace reports {

core::Result<ReportRenderer::Outcome> writeReportPdf(std::shared_ptr<const PreparedReport> report, QDate printDate,
                                                     const Pagination& known, const QString& pdfPath,
                                                     const QString& documentTitle, WorkMonitor& monitor)
{
    const core::Error cannotWrite{QStringLiteral("No se puede escribir el archivo PDF «%1».").arg(pdfPath)};
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite;
    ReportRenderer renderer(std::move(report), printDate);
    ReportRenderer::Outcome outcome{ReportRenderer::End::DeviceFailed, 0};
    {
        QPdfWriter writer(&file);
        writer.setTitle(documentTitle);
        writer.setCreator(QStringLiteral("VELK"));
        writer.setResolution(LayoutDevice::kDpi);
        renderer.applyPageSetup(&writer);
        outcome = renderer.render(&writer, known, monitor);
    }  // the writer finishes the file here
    if (outcome.end == ReportRenderer::End::DeviceFailed)
        return cannotWrite;
    if (outcome.end == ReportRenderer::End::Cancelled)
        return outcome;  // the passing file goes with `file`
    if (!file.commit())
        return cannotWrite;
    return outcome;
}

}  // namespace reports
