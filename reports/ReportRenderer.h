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
#include <vector>

class QPagedPaintDevice;

namespace reports {

class ReportRenderer {
public:
    ReportRenderer(std::shared_ptr<const PreparedReport> report, QDate printDate, bool estimateLines = true);
    // Laid out on `page` (the paper a printer uses) rather than the report file's own page; on the
    // report file's page when `page` is not valid.
    ReportRenderer(std::shared_ptr<const PreparedReport> report, QDate printDate, const QPageLayout& page,
                   bool estimateLines = true);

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

    // Where the pages go on the device's paper: as they are laid out, inside the margins of the
    // renderer's page (the device's paper is that page), or each whole sheet, margins included,
    // scaled down and centred within the printable area of another paper.
    enum class Placement { AsLaidOut, ScaledToPaper };
    // Paints the pages `pages` (from 0, in that order) of a complete pagination on a printer or PDF
    // writer, one after the other, each with the final count. Stops between two pages once the
    // monitor is cancelled.
    Outcome paintPages(QPagedPaintDevice* device, const Pagination& pagination, const std::vector<int>& pages,
                       WorkMonitor& monitor, Placement placement = Placement::AsLaidOut);
    // Pages `first` to `end` (not included), as laid out; the monitor counts every page of the
    // pagination, of which other renderers may paint the rest.
    Outcome paintPages(QPagedPaintDevice* device, const Pagination& pagination, int first, int end, WorkMonitor& monitor);

private:
    Outcome paint(QPagedPaintDevice* device, const Pagination& pagination, const std::vector<int>& pages,
                  int progressTotal, WorkMonitor& monitor, Placement placement);

    std::shared_ptr<const PreparedReport> report_;
    PageFrame frame_;
    PageFlow flow_;
};

}  // namespace reports
