/*
 * Finds a report's pages on a low-priority thread started in the constructor, kPagesPerStep pages
 * per step, and hands the new page starts over under mutex_, announcing them by a queued
 * pagesFound. The destructor sets stop_, which the loop checks between steps, then waits for the
 * thread.
 */
#include "PageCounter.h"

#include "Pagination.h"
#include "ReportRenderer.h"

#include <QElapsedTimer>
#include <QThread>

namespace reports {
namespace {

constexpr int kPagesPerStep = 16;
constexpr qint64 kHandOverEveryMs = 150;

}  // namespace

PageCounter::PageCounter(std::shared_ptr<const PreparedReport> report, QDate printDate, const QPageLayout& page,
                         QObject* parent)
    : QObject(parent)
{
    thread_.reset(QThread::create([this, report = std::move(report), printDate, page] { count(report, printDate, page); }));
    thread_->start(QThread::LowPriority);
}

PageCounter::~PageCounter()
{
    stop_ = true;
    thread_->wait();
}

// On the counting thread.
void PageCounter::count(std::shared_ptr<const PreparedReport> report, QDate printDate, const QPageLayout& page)
{
    ReportRenderer renderer(std::move(report), printDate, page);
    Pagination pagination;
    // Starts at 1 because the first page's start is never handed over; after each hand-over it
    // becomes the page count, so no start is sent twice.
    int handedOver = 1;
    QElapsedTimer sinceHandOver;
    sinceHandOver.start();
    while (!stop_ && !pagination.complete()) {
        renderer.findPages(pagination, kPagesPerStep);
        if (pagination.complete() || sinceHandOver.elapsed() >= kHandOverEveryMs) {
            handOver(pagination.startsAfter(handedOver), pagination.complete());
            handedOver = pagination.pageCount();
            sinceHandOver.restart();
        }
    }
}

void PageCounter::handOver(std::vector<FlowPosition> starts, bool complete)
{
    {
        const QMutexLocker lock(&mutex_);
        found_.insert(found_.end(), starts.begin(), starts.end());
        complete_ = complete;
    }
    // Queued, so pagesFound is emitted on the counter's own thread, not on the counting thread.
    QMetaObject::invokeMethod(this, &PageCounter::pagesFound, Qt::QueuedConnection);
}

std::vector<FlowPosition> PageCounter::takeFound(bool& complete)
{
    const QMutexLocker lock(&mutex_);
    complete = complete_;
    // Emptying found_ here means each start is taken once.
    return std::exchange(found_, {});
}

}  // namespace reports
