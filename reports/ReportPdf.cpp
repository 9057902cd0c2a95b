#include "ReportPdf.h"

#include "ReportRenderer.h"

#include <QPdfWriter>

namespace reports {

core::Result<int> writeReportPdf(const PreparedReport& report, const QString& pdfPath, const QString& documentTitle,
                                QDate printDate)
{
    QPdfWriter writer(pdfPath);
    writer.setTitle(documentTitle);
    writer.setCreator(QStringLiteral("VELK"));
    writer.setResolution(600);
    const ReportRenderer renderer(report, printDate);
    renderer.applyPageSetup(&writer);
    const int pages = renderer.render(&writer);
    if (pages == 0)
        return core::Error{QStringLiteral("No se puede escribir el archivo PDF «%1».").arg(pdfPath)};
    return pages;
}

}  // namespace reports
