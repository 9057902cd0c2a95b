/*
 * Runs work under a progress window that shows only once the work has lasted a set delay. The
 * window's text is built from the monitor's stage and counts, and its cancel button cancels the
 * monitor. The delay is shared by every call and can be changed.
 */
#include "ReportProgress.h"

#include "ProgressWindow.h"

namespace reports {
namespace {
// Read at each call, so a change affects only the waits that start after it.
std::chrono::milliseconds dialogDelay{400};

forms::Progress progressOf(const WorkMonitor& monitor, const ProgressTexts& texts)
{
    const WorkMonitor::Progress progress = monitor.progress();
    switch (progress.stage) {
    case WorkMonitor::Stage::FindingPages:
        return {QStringLiteral("Contando las páginas del informe…"), progress.done, progress.total};
    case WorkMonitor::Stage::Painting:
        return {texts.painting.arg(progress.done).arg(progress.total), progress.done, progress.total};
    case WorkMonitor::Stage::Writing:
        // A text with no "%1" is shown as it is, since filling in counts would not apply to it.
        return {texts.writing.contains(QStringLiteral("%1")) ? texts.writing.arg(progress.done).arg(progress.total) : texts.writing,
                progress.done, progress.total};
    }
    // Reached only by a stage that none of the cases above covers.
    return {};
}
}  // namespace

void setProgressDialogDelay(std::chrono::milliseconds delay)
{
    dialogDelay = delay;
}

void runWithProgress(QWidget* parent, const ProgressTexts& texts, WorkMonitor& monitor, const std::function<void()>& work)
{
    forms::waitWithProgress(parent, work,
                            {texts.title, [&] { return progressOf(monitor, texts); }, [&] { monitor.cancel(); }, false,
                             dialogDelay});
}

}  // namespace reports
