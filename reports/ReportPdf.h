#pragma once
// Writing a report to a PDF file, with the same rendering as the preview and the printer.
//
// The pages are written beside the file under a passing name, which becomes the file's name only
// when the last page is in: a cancelled or failed run leaves no file behind, and a file already
// bearing that name stays as it was until the new one is complete. A long report is painted in
// parts on several threads at once (one to a core, at most four, each of at least 64 pages),
// which are then joined (PdfJoin.h); where the build has no joiner, in one part.
#include "ReportRenderer.h"
#include "ReportRun.h"
#include "Result.h"
#include "WorkMonitor.h"

#include <QString>

namespace reports {

// How the run ended (done, with its pages, or cancelled), or a Spanish message when the file
// cannot be written. The PDF's title is the run's title.
core::Result<ReportRenderer::Outcome> writeReportPdf(const ReportRun& run, const QString& pdfPath, WorkMonitor& monitor);

}  // namespace reports
