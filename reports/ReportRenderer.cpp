#include "ReportRenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>


namespace reports {
namespace {

// Pages found between two looks at the monitor: a few milliseconds of work.
constexpr int kPagesPerStep = 8;

}  // namespace

ReportRenderer::ReportRenderer(std::shared_ptr<const PreparedReport> report, QDate printDate, bool estimateLines)
    : report_(std::move(report)), frame_(*report_, printDate), flow_(*report_, frame_, estimateLines)
{
}

void ReportRenderer::applyPageSetup(QPagedPaintDevice* device) const
{
    device->setPageLayout(frame_.pageLayout());
}

void ReportRenderer::paintPage(QPainter& painter, FlowPosition top, int page, int pageCount)
{
    frame_.paintHeader(painter);
    flow_.composePage(top).paint(painter, frame_);
    frame_.paintFooter(painter, page, pageCount);
}

QImage ReportRenderer::pageImage(const Pagination& pagination, int page, qreal scale)
{
    const QPageLayout layout = pageLayout();
    QImage image((QSizeF(layout.fullRectPixels(LayoutDevice::kDpi).size()) * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.translate(layout.paintRectPixels(LayoutDevice::kDpi).topLeft());
    paintPage(painter, pagination.start(page), page, pagination.pageCount());
    return image;
}

QStringList ReportRenderer::pageTexts(FlowPosition top, int page, int pageCount)
{
    return frame_.headerTexts() + flow_.composePage(top).lineTexts() + QStringList{PageFrame::footerText(page, pageCount)};
}

bool ReportRenderer::findAllPages(Pagination& pagination, WorkMonitor& monitor)
{
    while (!pagination.complete()) {
        if (monitor.cancelled())
            return false;
        findPages(pagination, kPagesPerStep);
        monitor.report(WorkMonitor::Stage::FindingPages, pagination.complete() ? blockCount() : pagination.blocksDone(),
                       blockCount());
    }
    return true;
}

ReportRenderer::Outcome ReportRenderer::paintPages(QPagedPaintDevice* device, const Pagination& pagination, int first,
                                                   int end, WorkMonitor& monitor)
{
    QPainter painter;
    if (!painter.begin(device))
        return {End::DeviceFailed, 0};
    painter.scale(device->logicalDpiX() / qreal(LayoutDevice::kDpi), device->logicalDpiY() / qreal(LayoutDevice::kDpi));
    const int pages = pagination.pageCount();
    for (int page = first; page < end; ++page) {
        if (monitor.cancelled()) {
            if (auto* printer = dynamic_cast<QPrinter*>(device))
                printer->abort();  // nothing of the run reaches the printer
            return {End::Cancelled, page - first};
        }
        if (page > first)
            device->newPage();
        paintPage(painter, pagination.start(page), page, pages);
        monitor.pagePainted(pages);
    }
    painter.end();
    return {End::Done, end - first};
}

ReportRenderer::Outcome ReportRenderer::render(QPagedPaintDevice* device, Pagination pagination, WorkMonitor& monitor)
{
    if (!findAllPages(pagination, monitor))
        return {End::Cancelled, 0};
    return paintPages(device, pagination, 0, pagination.pageCount(), monitor);
}

}  // namespace reports
