#pragma once
// Writing a report to a PDF file, with the same rendering as the preview and the printer. The
// pages are written beside the file under a passing name, which becomes the file's name only when
// the last page is in: a cancelled or failed run leaves no file behind, and a file already bearing
// that name stays as it was until the new one is complete.
#include "Pagination.h"
#include "PreparedReport.h"
#include "ReportRenderer.h"
#include "Result.h"
#include "WorkMonitor.h"

#include <QDate>
#include <QString>

#include <memory>

namespace reports {

// How the run ended (done, with its pages, or cancelled), or a Spanish message when the file
// cannot be written. `known` holds the pages already found, if any.
core::Result<ReportRenderer::Outcome> writeReportPdf(std::shared_ptr<const PreparedReport> report, QDate printDate,
                                                     const Pagination& known, const QString& pdfPath,
                                                     const QString& documentTitle, WorkMonitor& monitor);

}  // namespace reports
