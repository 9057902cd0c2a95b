#include "ReportPageView.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace reports {
namespace {

constexpr int kGap = 12;              // view pixels around and between pages
constexpr std::size_t kPictures = 4;  // pages kept painted: those in view and a little more
constexpr qreal kZoomStep = 1.25;
constexpr qreal kMinScale = 0.02;
constexpr qreal kMaxScale = 0.5;
const QColor groundColour(0x80, 0x80, 0x80);

}  // namespace

ReportPageView::ReportPageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void ReportPageView::setPages(ReportRenderer* renderer, const Pagination* pagination)
{
    renderer_ = renderer;
    pagination_ = pagination;
    pictures_.clear();
    shownPage_ = -1;
    updateScrollBars();
    setCurrentPage(0);
    noteCurrentPage();
    viewport()->update();
}

void ReportPageView::pagesChanged()
{
    updateScrollBars();
    viewport()->update();
    noteCurrentPage();
}

QSizeF ReportPageView::paperSize() const
{
    return renderer_ ? QSizeF(renderer_->pageLayout().fullRectPixels(LayoutDevice::kDpi).size()) : QSizeF(1, 1);
}

qreal ReportPageView::scale() const
{
    const QSizeF paper = paperSize();
    const qreal toWidth = (viewport()->width() - 2 * kGap) / paper.width();
    switch (zoom_) {
    case Zoom::FitWidth:
        return std::clamp(toWidth, kMinScale, kMaxScale);
    case Zoom::FitPage:
        return std::clamp(std::min(toWidth, (viewport()->height() - 2 * kGap) / paper.height()), kMinScale, kMaxScale);
    case Zoom::Fixed:
        break;
    }
    return fixedScale_;
}

QSize ReportPageView::pageSize() const
{
    return (paperSize() * scale()).toSize();
}

int ReportPageView::pageStep() const
{
    return pageSize().height() + kGap;
}

void ReportPageView::updateScrollBars()
{
    const int pages = pagination_ ? pagination_->pageCount() : 0;
    const QSize page = pageSize();
    const int height = kGap + pages * pageStep();
    const int width = page.width() + 2 * kGap;
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

int ReportPageView::currentPage() const
{
    if (!pagination_)
        return 0;
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2 - kGap;
    return std::clamp(middle / std::max(1, pageStep()), 0, pagination_->pageCount() - 1);
}

void ReportPageView::setCurrentPage(int page)
{
    if (!pagination_)
        return;
    page = std::clamp(page, 0, pagination_->pageCount() - 1);
    verticalScrollBar()->setValue(page * pageStep());
    noteCurrentPage();
}

void ReportPageView::noteCurrentPage()
{
    const int page = currentPage();
    if (page != shownPage_) {
        shownPage_ = page;
        emit currentPageChanged(page);
    }
}

void ReportPageView::setZoom(Zoom zoom, qreal fixedScale)
{
    const int page = currentPage();
    zoom_ = zoom;
    fixedScale_ = std::clamp(fixedScale, kMinScale, kMaxScale);
    updateScrollBars();
    setCurrentPage(page);
    viewport()->update();
}

void ReportPageView::zoomIn()
{
    setZoom(Zoom::Fixed, scale() * kZoomStep);
}

void ReportPageView::zoomOut()
{
    setZoom(Zoom::Fixed, scale() / kZoomStep);
}

void ReportPageView::fitToWidth()
{
    setZoom(Zoom::FitWidth);
}

void ReportPageView::fitInView()
{
    setZoom(Zoom::FitPage);
}

QImage ReportPageView::pageImage(int page, qreal scale) const
{
    const QPageLayout layout = renderer_->pageLayout();
    QImage image((paperSize() * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.translate(layout.paintRectPixels(LayoutDevice::kDpi).topLeft());
    renderer_->paintPage(painter, pagination_->start(page), page, pagination_->pageCount());
    return image;
}

// The page painted at the view's scale with the count known now, painted again when either changed.
const QImage& ReportPageView::picture(int page)
{
    const qreal ratio = devicePixelRatioF();
    const qreal pictureScale = scale() * ratio;
    const int count = pagination_->pageCount();
    const auto same = [&](const Picture& p) { return p.page == page && p.pageCount == count && p.scale == pictureScale; };
    if (auto found = std::find_if(pictures_.begin(), pictures_.end(), same); found != pictures_.end())
        return found->image;
    if (pictures_.size() >= kPictures)
        pictures_.erase(pictures_.begin());
    QImage image = pageImage(page, pictureScale);
    image.setDevicePixelRatio(ratio);
    pictures_.push_back(Picture{page, count, pictureScale, std::move(image)});
    return pictures_.back().image;
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), groundColour);
    if (!renderer_ || !pagination_)
        return;
    const QSize page = pageSize();
    const int left = std::max(kGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    const int first = std::max(0, (top - kGap) / pageStep());
    for (int p = first; p < pagination_->pageCount(); ++p) {
        const int y = kGap + p * pageStep() - top;
        if (y >= viewport()->height())
            break;
        painter.fillRect(QRect(QPoint(left + 3, y + 3), page), QColor(0x50, 0x50, 0x50));
        painter.drawImage(QPoint(left, y), picture(p));
        emit pagePainted(p);
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    updateScrollBars();
    if (zoom_ != Zoom::Fixed)
        setCurrentPage(page);
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    noteCurrentPage();
}

}  // namespace reports
