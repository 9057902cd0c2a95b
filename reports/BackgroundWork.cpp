/*
 * Hands report work to forms::waitShowing with a delay, 400 ms unless setProgressDialogDelay
 * changes it for all later calls, a factory for the ReportProgressDialog and a step that refreshes
 * its progress.
 */
#include "BackgroundWork.h"

#include "ReportProgressDialog.h"
#include "Waiting.h"

#include <memory>

namespace reports {
namespace {
std::chrono::milliseconds dialogDelay{400};
}

void setProgressDialogDelay(std::chrono::milliseconds delay)
{
    dialogDelay = delay;
}

void runWithProgress(QWidget* parent, const ProgressTexts& texts, WorkMonitor& monitor, const std::function<void()>& work)
{
    forms::waitShowing(work, {dialogDelay,
                              [&] { return std::make_unique<ReportProgressDialog>(parent, texts, monitor); },
                              [](QWidget& dialog) { static_cast<ReportProgressDialog&>(dialog).showProgress(); }});
}

}  // namespace reports
