#pragma once
// A print handed to the system's print service, and what the service made of it.
//
// With CUPS (PrintServicePosix.cpp) the pages are painted into a PDF file in the system's
// temporary folder, with the paper and margins the dialog chose, and only once the whole of it is
// painted is it handed to CUPS as a job with the dialog's settings (copies and collation, sides,
// its own options), the pages already chosen: a cancelled print sends nothing, and a cancel while
// the file is on its way withdraws the job. CUPS's answer tells whether it took the job; a printer
// that is stopped takes it into its queue. On Windows (PrintServiceWindows.cpp) the pages go to
// the spooler as they are painted on the printer; a cancelled print has its job deleted there, and
// the spooler tells whether it took the job and whether the printer is paused.
#include "PrintFate.h"
#include "ReportRenderer.h"
#include "WorkMonitor.h"

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace reports {

// Paints every page of the print onto the device it is given, which has the printer's paper.
using PagePainter = std::function<ReportRenderer::Outcome(QPagedPaintDevice*)>;

// Prints through the service on the printer as the dialog left it, and says what became of the
// job. Runs on a thread of its own (the GUI thread waits); the monitor tells it to stop, and is
// told when the pages are painted and the job is on its way.
JobFate printThroughService(QPrinter& printer, const PagePainter& paint, WorkMonitor& monitor);

// Whether the print service answers: asked when no printer is found, to tell a machine without
// printers from a service that is not running.
bool printServiceRunning();

}  // namespace reports
