#pragma once
// Finds the pages of a report run on a thread of its own, for the preview, which shows the pages
// already found meanwhile. What it finds it hands over a few times a second (pagesFound), so that
// the count the reader sees grows until it is final.
#include "PageFlow.h"
#include "PreparedReport.h"

#include <QDate>
#include <QMutex>
#include <QObject>
#include <QPageLayout>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace reports {

class PageCounter : public QObject {
    Q_OBJECT
public:
    // Pages laid out on `page`; on the report file's own page when it is not valid.
    PageCounter(std::shared_ptr<const PreparedReport> report, QDate printDate, const QPageLayout& page, QObject* parent);
    ~PageCounter() override;  // stops the thread and waits for it

    // The starts of the pages found since the last call, after the first page, in order; and
    // whether the last page is among them.
    std::vector<FlowPosition> takeFound(bool& complete);

signals:
    void pagesFound();

private:
    void count(std::shared_ptr<const PreparedReport> report, QDate printDate, const QPageLayout& page);
    void handOver(std::vector<FlowPosition> starts, bool complete);

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stop_{false};
    QMutex mutex_;
    std::vector<FlowPosition> found_;
    bool complete_ = false;
};

}  // namespace reports
