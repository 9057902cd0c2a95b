/*
 * Shows a report's pages as a column of page images inside a scroll area. The scale is either
 * fixed or worked out from the viewport's width, and page size, page step, scroll ranges and page
 * rectangles all come from it. That is why each zoom or resize recomputes the scroll bars before
 * scrolling to a page. Painting walks from the first page that reaches into view until a page
 * starts below it, and takes each image from a small cache keyed by page, page count and scale.
 * The current page is set either by turning to it or by scrolling.
 */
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
// Both fitted and fixed scales are held within these limits, in view pixels to a layout unit.
constexpr qreal kMinScale = 0.02;
constexpr qreal kMaxScale = 0.5;
const QColor groundColour(0x80, 0x80, 0x80);
const QColor shadowColour(0x50, 0x50, 0x50);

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
    // The cached images were painted by the previous renderer and pagination, so none can be
    // reused.
    pictures_.clear();
    updateScrollBars();
    // The scroll range is set first so that the value for page 0 fits, and this also signals when
    // the current page was another one.
    setCurrentPage(0);
    viewport()->update();
}

void ReportPageView::pagesChanged()
{
    updateScrollBars();
    viewport()->update();
}

QSizeF ReportPageView::paperSize() const
{
    // With no renderer the paper counts as 1 by 1, so the scale is never computed by dividing by
    // zero.
    return renderer_ ? QSizeF(renderer_->pageLayout().fullRectPixels(LayoutDevice::kDpi).size()) : QSizeF(1, 1);
}

qreal ReportPageView::scale() const
{
    if (zoom_ == Zoom::Fixed)
        return fixedScale_;
    // Example: a viewport 824 pixels wide on paper 2480 units wide gives (824 - 24) / 2480, about
    // 0.32.
    return std::clamp((viewport()->width() - 2 * kGap) / paperSize().width(), kMinScale, kMaxScale);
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
    // There is a gap above the first page, then each page with the gap after it. Example: 3 pages
    // 400 pixels high give 12 + 3 × 412 = 1248.
    const int height = kGap + pages * pageStep();
    const int width = page.width() + 2 * kGap;
    // The range is 0 when every page fits in the viewport.
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

int ReportPageView::pageAtMiddle() const
{
    // Example: scroll value 1000, viewport 600 high and step 412 give 1000 + 300 - 12 = 1288, and
    // 1288 / 412 is page 3.
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2 - kGap;
    // The step is floored at 1 so the division holds even when the page size rounds to 0.
    return std::clamp(middle / std::max(1, pageStep()), 0, pagination_->pageCount() - 1);
}

void ReportPageView::setCurrentPage(int page)
{
    if (!pagination_)
        return;
    page = std::clamp(page, 0, pagination_->pageCount() - 1);
    // While set, scrolling does not replace the requested page with the page at the middle. Near
    // the end, the range may not bring the requested page to the top, yet it is still noted as
    // current.
    turning_ = true;
    verticalScrollBar()->setValue(page * pageStep());
    turning_ = false;
    noteCurrentPage(page);
}

void ReportPageView::noteCurrentPage(int page)
{
    if (page != currentPage_) {
        currentPage_ = page;
        emit currentPageChanged(page);
    }
}

void ReportPageView::setZoom(Zoom zoom, qreal fixedScale)
{
    // The page is taken before the scale changes, because a new page step would place the old
    // scroll value on a different page.
    const int page = currentPage();
    zoom_ = zoom;
    fixedScale_ = std::clamp(fixedScale, kMinScale, kMaxScale);
    updateScrollBars();
    setCurrentPage(page);
    viewport()->update();
}

void ReportPageView::zoomIn()
{
    // When fitting to width, zooming starts from the fitted scale that is shown.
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

QImage ReportPageView::pageImage(int page, qreal scale) const
{
    return renderer_->pageImage(*pagination_, page, scale);
}

// The page painted at the view's scale with the count known now, painted again when either changed.
const QImage& ReportPageView::picture(int page)
{
    // The image is painted at scale × ratio pixels and tagged with that ratio, so it draws at view
    // size and stays sharp on dense screens.
    const qreal ratio = devicePixelRatioF();
    const qreal pictureScale = scale() * ratio;
    const int count = pagination_->pageCount();
    // An image painted under another page count is not reused, because the count can grow while
    // the view is shown.
    const auto same = [&](const Picture& p) { return p.page == page && p.pageCount == count && p.scale == pictureScale; };
    if (auto found = std::find_if(pictures_.begin(), pictures_.end(), same); found != pictures_.end())
        return found->image;
    // The earliest image added is dropped, whether or not it was used recently.
    if (pictures_.size() >= kPictures)
        pictures_.erase(pictures_.begin());
    QImage image = pageImage(page, pictureScale);
    image.setDevicePixelRatio(ratio);
    pictures_.push_back(Picture{page, count, pictureScale, std::move(image)});
    // The reference holds only until the next call, which may erase from or grow the vector.
    return pictures_.back().image;
}

QRect ReportPageView::pageRect(int page) const
{
    const QSize size = pageSize();
    // A page narrower than the viewport is centred; a wider one starts after the gap and moves
    // with the horizontal scroll bar.
    const int left = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    return QRect(QPoint(left, kGap + page * pageStep() - verticalScrollBar()->value()), size);
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), groundColour);
    if (!renderer_ || !pagination_)
        return;
    // Example: value 500 and step 412 give (500 - 12) / 412 = page 1, whose top is at 12 + 412 -
    // 500 = -76, still in view.
    const int first = std::max(0, (verticalScrollBar()->value() - kGap) / pageStep());
    for (int p = first; p < pagination_->pageCount(); ++p) {
        const QRect place = pageRect(p);
        if (place.top() >= viewport()->height())
            break;
        // The shadow is drawn first, so the page covers all of it except a 3-pixel edge at the
        // right and bottom.
        painter.fillRect(place.translated(3, 3), shadowColour);
        painter.drawImage(place.topLeft(), picture(p));
        emit pagePainted(p);
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    updateScrollBars();
    // Only a fitted scale changes with the width, so only then is the view scrolled back to the
    // page.
    if (zoom_ != Zoom::Fixed)
        setCurrentPage(page);
}

void ReportPageView::scrollContentsBy(int, int)
{
    // The whole viewport is repainted rather than shifted, so dx and dy are not used.
    viewport()->update();
    // During a turn, setCurrentPage notes the page itself once scrolling is done.
    if (!turning_ && pagination_)
        noteCurrentPage(pageAtMiddle());
}

}  // namespace reports
