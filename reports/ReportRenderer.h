#pragma once
// Lays a prepared report out on pages and paints them: on every page the heading and the foot of
// the PageFrame, and between them the blocks of the selected records as the PageFlow pours them.
// A renderer belongs to one thread; several threads may render the same prepared report, each
// with its own renderer, since the report is only read.
#include "PageFlow.h"
#include "PageFrame.h"
#include "Pagination.h"
#include "PreparedReport.h"
#include "WorkMonitor.h"

#include <QDate>
#include <QImage>

#include <memory>

class QPagedPaintDevice;

namespace reports {

class ReportRenderer {
public:
    ReportRenderer(std::shared_ptr<const PreparedReport> report, QDate printDate, bool estimateLines = true);

    const PreparedReport& report() const { return *report_; }
    QPageLayout pageLayout() const { return frame_.pageLayout(); }
    // Sets the device's paper, orientation and margins to the report's.
    void applyPageSetup(QPagedPaintDevice* device) const;

    int blockCount() const { return flow_.blockCount(); }
    // Finds up to `pages` more pages. Returns how many it found.
    int findPages(Pagination& pagination, int pages) { return pagination.findMore(flow_, pages); }

    // Paints page `page` (from 0) of `pageCount`, which starts at `top`, with the painter in layout
    // units and its origin at the top-left corner of the printable area.
    void paintPage(QPainter& painter, FlowPosition top, int page, int pageCount);
    // The whole sheet of page `page` of a pagination, paper and margins included, as a picture
    // at `scale` pixels to a layout unit.
    QImage pageImage(const Pagination& pagination, int page, qreal scale);
    // What paintPage paints as text, line by line, top to bottom.
    QStringList pageTexts(FlowPosition top, int page, int pageCount);

    enum class End { Done, Cancelled, DeviceFailed };
    struct Outcome {
        End end;
        int pages;
    };
    // Finds the pages not yet found. False when the monitor was cancelled first.
    bool findAllPages(Pagination& pagination, WorkMonitor& monitor);
    // Paints pages `first` to `end` (not included) of a complete pagination on a printer or PDF
    // writer, one after the other, each with the final count. Stops between two pages once the
    // monitor is cancelled.
    Outcome paintPages(QPagedPaintDevice* device, const Pagination& pagination, int first, int end, WorkMonitor& monitor);
    // Finds the pages, then paints them all.
    Outcome render(QPagedPaintDevice* device, Pagination pagination, WorkMonitor& monitor);

private:
    std::shared_ptr<const PreparedReport> report_;
    PageFrame frame_;
    PageFlow flow_;
};

}  // namespace reports
