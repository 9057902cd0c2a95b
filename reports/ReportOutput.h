#pragma once
// The outputs of a report that the reader waits for, saving it as a PDF file and printing it, run
// on a thread of their own with a progress dialog and "Cancelar" (ReportProgress.h). A failure
// shows its Spanish message under the report title; a run the reader cancelled shows no message
// (the caller says so where it shows its state).
#include "ReportRun.h"

#include <QString>

class QPrinter;
class QWidget;

namespace reports {

enum class OutputEnd { Done, Cancelled, Failed };

// Done when the whole file was written.
OutputEnd savePdfFile(QWidget* parent, const ReportRun& run, const QString& pdfPath);
// Done when every page went to the printer.
OutputEnd printPages(QWidget* parent, const ReportRun& run, QPrinter& printer);

}  // namespace reports
