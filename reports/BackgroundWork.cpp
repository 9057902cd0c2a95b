#include "BackgroundWork.h"

#include "ReportProgressDialog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <memory>

namespace reports {
namespace {

std::chrono::milliseconds dialogDelay{400};

// Runs the event loop until the thread has ended; input held back when asked.
void waitFor(QThread& thread, QEventLoop::ProcessEventsFlags flags, std::chrono::milliseconds atMost = {})
{
    QEventLoop loop;
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    if (atMost.count() > 0)
        QTimer::singleShot(atMost, &loop, &QEventLoop::quit);
    if (!thread.isFinished())  // after the connection: a later end quits the loop
        loop.exec(flags);
}

}  // namespace

void setProgressDialogDelay(std::chrono::milliseconds delay)
{
    dialogDelay = delay;
}

void runWithProgress(QWidget* parent, const ProgressTexts& texts, WorkMonitor& monitor, const std::function<void()>& work)
{
    const std::unique_ptr<QThread> thread(QThread::create(work));
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    thread->start();
    if (dialogDelay.count() > 0)
        waitFor(*thread, QEventLoop::ExcludeUserInputEvents, dialogDelay);
    if (!thread->isFinished()) {
        ReportProgressDialog dialog(parent, texts, monitor);
        dialog.show();
        waitFor(*thread, QEventLoop::AllEvents);
        dialog.showProgress();
    }
    thread->wait();
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace reports
