#pragma once
// Writing a report to a PDF file, with the same rendering as the preview and the printer.
//
// The pages are painted into parts in the system's temporary folder (SaveTraces.h): a long
// report on several threads at once (one to a core, at most four, each of at least 64 pages),
// which are then joined (PdfJoin.h); where the build has no joiner, in one part. Only then is the
// file written, beside itself under a passing name that becomes the file's name once it is
// whole: the folder needs room for the file alone, a cancelled or failed run leaves no file
// behind, and a file already bearing that name stays as it was until the new one is complete.
//
// A folder that cannot take the file is told as such (SaveFolder.h) as soon as it shows: before
// any work when it is read-only, closed to the reader or full, once the parts are painted when
// they need more room than it has, and at the first write that fails otherwise.
#include "ReportRenderer.h"
#include "ReportRun.h"
#include "Result.h"
#include "WorkMonitor.h"

#include <QString>

class QIODevice;

namespace reports {

// How the run ended (done, with its pages, or cancelled), or a Spanish message when the file
// cannot be written. The PDF's title is the run's title.
core::Result<ReportRenderer::Outcome> writeReportPdf(const ReportRun& run, const QString& pdfPath, WorkMonitor& monitor);

// Paints pages `first` to `end` (not included) of a complete pagination as one PDF document into
// device. Stops, as DeviceFailed and with writeFailed set, at the first write the device refuses,
// and the monitor is cancelled so that any other part stops too.
ReportRenderer::Outcome writePdfPages(QIODevice& device, const ReportRun& run, const Pagination& pages, int first, int end,
                                      WorkMonitor& monitor, bool* writeFailed = nullptr);

}  // namespace reports
