#pragma once
// What every page of a report repeats around its body: at the top the title, the heading lines,
// the count of records, the date and a rule; at the foot "Página N de M". Also the report's fonts.
// Everything is in layout units (see LayoutDevice.h), with the origin at the top-left corner of
// the printable area; fonts are sized in those units, so that they come out the same on any
// device the painter is scaled to.
#include "LayoutDevice.h"
#include "PreparedReport.h"

#include <QDate>
#include <QFont>
#include <QPen>

class QPainter;

namespace reports {

enum class TextStyle { Body, Heading };

class PageFrame {
public:
    // Laid out on `page`; on the report file's own page when it is not valid.
    PageFrame(const PreparedReport& report, QDate printDate, const QPageLayout& page = QPageLayout());
    PageFrame(const PageFrame&) = delete;
    PageFrame& operator=(const PageFrame&) = delete;

    QPageLayout pageLayout() const { return pageLayout_; }
    LayoutDevice* device() const { return &device_; }
    qreal width() const { return width_; }
    qreal mm() const { return LayoutDevice::unitsPerMm(); }
    const QFont& font(TextStyle style) const { return style == TextStyle::Body ? body_ : heading_; }
    // The height of one line of body text, which the spaces of the body are measured in.
    qreal bodyLineHeight() const { return bodyLine_; }

    qreal bodyTop() const { return headerHeight_ + 3 * mm(); }
    qreal bodyHeight() const;

    void paintHeader(QPainter& painter) const;
    void paintFooter(QPainter& painter, int page, int pageCount) const;
    QPen rulePen() const;

    // The texts of the heading and the foot, top to bottom, as they are painted.
    QStringList headerTexts() const;
    static QString footerText(int page, int pageCount);

private:
    qreal paintHeading(QPainter* painter) const;

    const ReportDefinition& def_;
    QPageLayout pageLayout_;
    mutable LayoutDevice device_;
    qreal width_;
    QFont body_, heading_, title_, small_;
    qreal bodyLine_ = 0;
    QString dateText_;
    QString countText_;
    qreal headerHeight_ = 0;
    qreal footerHeight_ = 0;
};

}  // namespace reports
