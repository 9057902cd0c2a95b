#pragma once
// Long work of a report (finding the pages and painting them into a PDF file or onto a printer)
// runs on a thread of its own while the GUI thread waits for it, as every long wait of the
// program does (forms/Waiting.h): the windows keep painting under a busy cursor and no other
// handler starts. If the work lasts, a progress window (forms/ProgressWindow.h) shows how far it
// has got and offers "Cancelar", and it alone takes the reader's input. Closing that window does
// not cancel: a save or a print stops only through "Cancelar".
#include "WorkMonitor.h"

#include <QString>

#include <chrono>
#include <functional>

class QWidget;

namespace reports {

struct ProgressTexts {
    QString title;     // the window title of the dialog
    QString painting;  // "%1" the page, "%2" the count
    // once the pages are painted (or for work that only writes), "%1" and "%2" as above if given
    QString writing = QStringLiteral("Escribiendo el archivo…");
};

// Runs `work` on a new thread and returns once it has ended. The work reports to `monitor` and
// stops when it is cancelled.
void runWithProgress(QWidget* parent, const ProgressTexts& texts, WorkMonitor& monitor, const std::function<void()>& work);

// How long work runs before the dialog appears (the tests show it at once).
void setProgressDialogDelay(std::chrono::milliseconds delay);

}  // namespace reports
