#pragma once
// Writing a report to a PDF file, with the same rendering as the preview and the printer.
//
// The pages are written beside the file under a passing name, which becomes the file's name only
// when the last page is in: a cancelled or failed run leaves no file behind, and a file already
// bearing that name stays as it was until the new one is complete. A long report is painted in
// parts, one on each core of the machine at once, which are then joined (PdfJoin.h).
#include "Pagination.h"
#include "PreparedReport.h"
#include "ReportRenderer.h"
#include "Result.h"
#include "WorkMonitor.h"

#include <QDate>
#include <QString>

#include <memory>

namespace reports {

struct PdfRun {
    std::shared_ptr<const PreparedReport> report;
    QDate printDate;
    QString documentTitle;
    Pagination pages;  // those already found, if any
    int parts = 0;     // 0: as many as the machine has cores, for a long report
};

// How the run ended (done, with its pages, or cancelled), or a Spanish message when the file
// cannot be written.
core::Result<ReportRenderer::Outcome> writeReportPdf(const PdfRun& run, const QString& pdfPath, WorkMonitor& monitor);

}  // namespace reports
