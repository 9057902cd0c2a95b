#pragma once
// The outputs of a report that the reader waits for, saving it as a PDF file and printing it, run
// on a thread of their own with a progress dialog and "Cancelar" (ReportProgress.h). A failed save
// shows its Spanish message under the report title; a run the reader cancelled shows no message
// (the caller says so where it shows its state). A print ends in what the print service made of
// it, which the caller tells.
#include "PrintFate.h"
#include "ReportRenderer.h"
#include "ReportRun.h"

#include <QString>

class QPrinter;
class QWidget;

namespace reports {

enum class OutputEnd { Done, Cancelled, Failed };

// Done when the whole file was written.
OutputEnd savePdfFile(QWidget* parent, const ReportRun& run, const QString& pdfPath);
// Prints the pages the printer's dialog chose (all when none), in the order it asked for, laid out
// on the run's page and placed on the printer's paper as given (PrintPlan.h).
JobFate printPages(QWidget* parent, const ReportRun& run, QPrinter& printer, ReportRenderer::Placement placement);

}  // namespace reports
