#include "ReportProgress.h"

#include "Waiting.h"

#include <QTimer>

#include <memory>

namespace reports {
namespace {
std::chrono::milliseconds dialogDelay{400};
constexpr int kLookEveryMs = 50;
}  // namespace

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

ReportProgressDialog::ReportProgressDialog(QWidget* parent, const ProgressTexts& texts, WorkMonitor& monitor)
    : QProgressDialog(parent), texts_(texts), monitor_(monitor)
{
    setWindowTitle(texts.title);
    setWindowModality(Qt::ApplicationModal);
    setCancelButtonText(QStringLiteral("Cancelar"));
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setMinimumWidth(380);
    connect(this, &QProgressDialog::canceled, this, &ReportProgressDialog::cancelWork);
    auto* look = new QTimer(this);
    connect(look, &QTimer::timeout, this, &ReportProgressDialog::showProgress);
    look->start(kLookEveryMs);
    showProgress();
}

void ReportProgressDialog::showProgress()
{
    if (monitor_.cancelled())
        return;
    const WorkMonitor::Progress progress = monitor_.progress();
    if (progress.stage == WorkMonitor::Stage::FindingPages)
        setLabelText(QStringLiteral("Contando las páginas del informe…"));
    else
        setLabelText(texts_.painting.arg(progress.done).arg(progress.total));
    setMaximum(std::max(progress.total, 1));
    setValue(progress.done);
}

void ReportProgressDialog::cancelWork()
{
    monitor_.cancel();
    setLabelText(QStringLiteral("Cancelando…"));
}

}  // namespace reports
