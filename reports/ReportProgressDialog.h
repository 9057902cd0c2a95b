#pragma once
// The progress of a report's long work as the reader sees it: what is being done, a bar, and
// "Cancelar", which asks the work to stop. It follows a WorkMonitor, looking at it a few times a
// second, and is modal.
#include "BackgroundWork.h"
#include "WorkMonitor.h"

#include <QProgressDialog>

namespace reports {

class ReportProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    ReportProgressDialog(QWidget* parent, const ProgressTexts& texts, WorkMonitor& monitor);

    // Shows the monitor's progress as it stands.
    void showProgress();

private:
    void cancelWork();

    ProgressTexts texts_;
    WorkMonitor& monitor_;
};

}  // namespace reports
