#pragma once
// The device that every report is laid out on: 1200 units to the inch, whatever it is painted on
// afterwards (a printer, a PDF file, the preview). Laying out once at one resolution is what makes
// a page break fall in the same place on the screen and on paper. It answers only its metrics, so
// that any thread can lay text out on it.
#include <QPaintDevice>
#include <QPageLayout>

namespace reports {

class LayoutDevice : public QPaintDevice {
public:
    static constexpr int kDpi = 1200;

    explicit LayoutDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

    // Layout units in a millimetre.
    static constexpr qreal unitsPerMm() { return kDpi / 25.4; }
    // The printable area of a page (inside its margins), in layout units.
    static QSize printableSize(const QPageLayout& page) { return page.paintRectPixels(kDpi).size(); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
};

}  // namespace reports
