/*
 * Lays out and paints a prepared report through its PageFrame and PageFlow: each page gets the
 * frame's heading, the lines the flow composes from the page's FlowPosition, and the frame's foot
 * with the page number and the count. Pages are found a few at a time between looks at the
 * monitor, so a cancel is seen soon. Painting onto a paged device goes through the private paint,
 * which both paintPages overloads share and which reports every painted page to the monitor. The
 * preview's page images and the text of a page are built from the same frame and flow.
 */
#include "ReportRenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace reports {
namespace {

// Pages found between two looks at the monitor: a few milliseconds of work.
constexpr int kPagesPerStep = 8;

}  // namespace

ReportRenderer::ReportRenderer(std::shared_ptr<const PreparedReport> report, QDate printDate, bool estimateLines)
    : ReportRenderer(std::move(report), printDate, QPageLayout(), estimateLines)
{
}

// frame_ must be built before flow_, which takes it; members are built in the order the class
// declares them (report_, frame_, flow_), not in the order of this list.
ReportRenderer::ReportRenderer(std::shared_ptr<const PreparedReport> report, QDate printDate, const QPageLayout& page,
                               bool estimateLines)
    : report_(std::move(report)), frame_(*report_, printDate, page), flow_(*report_, frame_, estimateLines)
{
}

void ReportRenderer::applyPageSetup(QPagedPaintDevice* device) const
{
    device->setPageLayout(frame_.pageLayout());
}

// The heading, body and foot are painted in that order on one painter; the caller has already put
// the origin at the printable area's corner.
void ReportRenderer::paintPage(QPainter& painter, FlowPosition top, int page, int pageCount)
{
    frame_.paintHeader(painter);
    flow_.composePage(top).paint(painter, frame_);
    frame_.paintFooter(painter, page, pageCount);
}

QImage ReportRenderer::pageImage(const Pagination& pagination, int page, qreal scale)
{
    const QPageLayout layout = pageLayout();
    // The picture covers the whole sheet in layout pixels times `scale`: with scale 0.5 it is half
    // as wide and half as high.
    QImage image((QSizeF(layout.fullRectPixels(LayoutDevice::kDpi).size()) * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // The shift comes after the scale, so it is in layout units; it puts the painter's origin at
    // the margin corner, leaving the margins white.
    painter.translate(layout.paintRectPixels(LayoutDevice::kDpi).topLeft());
    // pagination.start(page) needs that page to have been found already.
    paintPage(painter, pagination.start(page), page, pagination.pageCount());
    return image;
}

QStringList ReportRenderer::pageTexts(FlowPosition top, int page, int pageCount)
{
    // Header lines come first, then the body's lines, then the single footer line.
    return frame_.headerTexts() + flow_.composePage(top).lineTexts() + QStringList{PageFrame::footerText(page, pageCount)};
}

bool ReportRenderer::findAllPages(Pagination& pagination, WorkMonitor& monitor)
{
    while (!pagination.complete()) {
        if (monitor.cancelled())
            return false;
        findPages(pagination, kPagesPerStep);
        // On completion the full block count is reported, so the bar ends full.
        monitor.report(WorkMonitor::Stage::FindingPages, pagination.complete() ? blockCount() : pagination.blocksDone(),
                       blockCount());
    }
    return true;
}

ReportRenderer::Outcome ReportRenderer::paintPages(QPagedPaintDevice* device, const Pagination& pagination,
                                                   const std::vector<int>& pages, WorkMonitor& monitor, Placement placement)
{
    // This renderer paints every listed page, so the monitor's total is the list's length.
    return paint(device, pagination, pages, int(pages.size()), monitor, placement);
}

// `progressTotal`: the pages that the monitor counts, which several renderers may paint a part of.
ReportRenderer::Outcome ReportRenderer::paint(QPagedPaintDevice* device, const Pagination& pagination,
                                              const std::vector<int>& pages, int progressTotal, WorkMonitor& monitor,
                                              Placement placement)
{
    QPainter painter;
    // A device that cannot be opened paints nothing and reports 0 pages.
    if (!painter.begin(device))
        return {End::DeviceFailed, 0};
    // Layout units are converted to device pixels: a device at twice the layout DPI gets a factor
    // of 2.
    const qreal toDevice = device->logicalDpiX() / qreal(LayoutDevice::kDpi);
    painter.scale(toDevice, device->logicalDpiY() / qreal(LayoutDevice::kDpi));
    if (placement == Placement::ScaledToPaper) {
        // The painter starts at the top-left corner of the printable area, in layout units.
        const QSizeF printable = QSizeF(device->width(), device->height()) / toDevice;
        const QPageLayout page = pageLayout();
        const QSizeF sheet = page.fullRectPixels(LayoutDevice::kDpi).size();
        // The 1.0 cap means a sheet is only ever shrunk: a sheet 800 wide on a printable width of
        // 760 gets 0.95.
        const qreal scale = std::min({printable.width() / sheet.width(), printable.height() / sheet.height(), 1.0});
        // Half the leftover room on each side centres the shrunken sheet.
        painter.translate((printable.width() - sheet.width() * scale) / 2, (printable.height() - sheet.height() * scale) / 2);
        painter.scale(scale, scale);
        painter.translate(page.paintRectPixels(LayoutDevice::kDpi).topLeft());
    }
    const int pageCount = pagination.pageCount();
    int painted = 0;
    for (const int page : pages) {
        // Cancelling is checked before each page, so the pages already painted stay on the device
        // and their count is returned.
        if (monitor.cancelled())
            return {End::Cancelled, painted};
        // The device starts with one page open, so a new page is asked for before every page but
        // the first.
        if (painted > 0)
            device->newPage();
        // The save and restore give each page the same starting transform, whatever paintPage
        // leaves behind.
        painter.save();
        paintPage(painter, pagination.start(page), page, pageCount);
        painter.restore();
        monitor.pagePainted(progressTotal);
        ++painted;
    }
    painter.end();
    return {End::Done, painted};
}

ReportRenderer::Outcome ReportRenderer::paintPages(QPagedPaintDevice* device, const Pagination& pagination, int first,
                                                   int end, WorkMonitor& monitor)
{
    // The max keeps `end` before `first` from making a huge size; the result is empty instead.
    // iota then fills in first, first+1, …: first 3 and end 6 give 3, 4, 5.
    std::vector<int> pages(std::size_t(std::max(0, end - first)));
    std::iota(pages.begin(), pages.end(), first);
    // The total is the whole pagination, since other renderers may paint the other pages.
    return paint(device, pagination, pages, pagination.pageCount(), monitor, Placement::AsLaidOut);
}

}  // namespace reports
