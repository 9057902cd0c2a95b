#pragma once
// The pages of a report one under the other on a grey ground, as they will print. A page is laid
// out and painted only when it comes into view, and only the few pages in view are kept as
// pictures; the pages found so far may grow while the view is shown.
#include "Pagination.h"
#include "ReportRenderer.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <vector>

namespace reports {

class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent);

    // The pages to show, painted by `renderer` from the starts in `pagination`; neither is owned.
    // Shows the first page.
    void setPages(ReportRenderer* renderer, const Pagination* pagination);
    // The pagination has grown: the view reaches further, and pages in view that showed a count
    // that is no longer the one known are painted again.
    void pagesChanged();

    // From 0: the page last turned to, or else the page at the middle of the view.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);

    void zoomIn();
    void zoomOut();
    void fitToWidth();

    // Where a page is in the viewport.
    QRect pageRect(int page) const;
    // One page as the view paints it, at `scale` view pixels to a layout unit.
    QImage pageImage(int page, qreal scale) const;

signals:
    void currentPageChanged(int page);
    void pagePainted(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Zoom { FitWidth, Fixed };
    struct Picture {
        int page;
        int pageCount;
        qreal scale;
        QImage image;
    };

    qreal scale() const;
    QSizeF paperSize() const;  // in layout units
    QSize pageSize() const;    // in view pixels
    int pageStep() const;      // a page and the gap after it, in view pixels
    void setZoom(Zoom zoom, qreal fixedScale = 0);
    void updateScrollBars();
    const QImage& picture(int page);
    int pageAtMiddle() const;
    void noteCurrentPage(int page);

    ReportRenderer* renderer_ = nullptr;
    const Pagination* pagination_ = nullptr;
    Zoom zoom_ = Zoom::FitWidth;
    qreal fixedScale_ = 0;
    std::vector<Picture> pictures_;
    int currentPage_ = 0;
    bool turning_ = false;  // scrolling to a page turned to
};

}  // namespace reports
