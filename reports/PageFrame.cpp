/*
 * Builds the report's fonts and the texts of the heading and foot once, in the constructor, and
 * measures the heading by running the same routine that paints it, only with no painter, so the
 * measured and the painted heading share one layout. The body's top and height follow from those
 * measured heights, and paintHeader and paintFooter then draw in layout units onto a painter set
 * up by the caller.
 */
#include "PageFrame.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace reports {
namespace {

const QColor titleColour(0x00, 0x00, 0x80);

// Sized in layout units rather than points, and without hinting: a font so given has the same
// metrics whatever device or thread lays it out.
QFont reportFont(const ReportDefinition& def, qreal points, bool bold = false)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    // The report's own family, when it names one, is put in front; the rest are tried in this
    // order after it.
    QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
    if (!def.fontFamily.isEmpty())
        families.prepend(def.fontFamily);
    font.setFamilies(families);
    font.setPixelSize(qRound(points * LayoutDevice::kDpi / 72));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(bold);
    return font;
}

}  // namespace

// The initialisers run in declaration order: def_ before the fonts that read it, and pageLayout_
// before device_, which is sized from it.
PageFrame::PageFrame(const PreparedReport& report, QDate printDate, const QPageLayout& page)
    : def_(report.definition),
      pageLayout_(page.isValid() ? page : report.definition.page.pageLayout()),
      device_(LayoutDevice::printableSize(pageLayout_)),
      width_(device_.width()),
      body_(reportFont(def_, def_.fontPoints)),
      heading_(reportFont(def_, def_.fontPoints * 1.1)),
      title_(reportFont(def_, def_.fontPoints * 1.6, true)),
      small_(reportFont(def_, def_.fontPoints * 0.85))
{
    bodyLine_ = QFontMetricsF(body_, &device_).height();
    dateText_ = QLocale(QLocale::Spanish).toString(printDate, QStringLiteral("d 'de' MMMM 'de' yyyy"));
    const int count = report.records.recordCount();
    if (def_.kind == ReportKind::List)
        countText_ = count == 1 ? QStringLiteral("1 ficha") : QStringLiteral("%1 fichas").arg(count);
    // Measured last, once the fonts are built, because the heading's height depends on the title
    // and heading fonts and on how their texts wrap.
    headerHeight_ = paintHeading(nullptr);
    // One small line, plus 2 mm above it that paintFooter uses as the gap between its rule and its
    // text.
    footerHeight_ = QFontMetricsF(small_, &device_).height() + 2 * mm();
}

qreal PageFrame::bodyHeight() const
{
    // The page's height, less the header and its 3 mm gap, the footer, and 2 mm more kept clear
    // above the footer.
    return device_.height() - bodyTop() - footerHeight_ - 2 * mm();
}

void PageFrame::paintHeader(QPainter& painter) const
{
    paintHeading(&painter);
}

// With no painter, only measures. Returns the height of the heading.
qreal PageFrame::paintHeading(QPainter* painter) const
{
    qreal y = 0;
    const auto centred = [&](const QString& text, const QFont& font, const QColor& colour) {
        // The box is a million units high so that only the width decides where the text wraps; the
        // returned height is then that of the wrapped text.
        const QRectF box = QFontMetricsF(font, &device_).boundingRect(QRectF(0, y, width_, 1e6),
                                                                       Qt::AlignHCenter | Qt::TextWordWrap, text);
        if (painter) {
            painter->setFont(font);
            painter->setPen(colour);
            painter->drawText(QRectF(0, y, width_, box.height()), Qt::AlignHCenter | Qt::TextWordWrap, text);
        }
        y += box.height();
    };
    centred(def_.title, title_, titleColour);
    for (const QString& heading : def_.headings)
        centred(heading, heading_, Qt::black);
    y += 1.5 * mm();
    const qreal infoHeight = QFontMetricsF(small_, &device_).height();
    if (painter) {
        painter->setFont(small_);
        painter->setPen(Qt::black);
        painter->drawText(QRectF(0, y, width_, infoHeight), Qt::AlignLeft, countText_);
        painter->drawText(QRectF(0, y, width_, infoHeight), Qt::AlignRight, dateText_);
        painter->setPen(rulePen());
        painter->drawLine(QPointF(0, y + infoHeight + mm()), QPointF(width_, y + infoHeight + mm()));
    }
    // The heading ends at the rule: every text, the 1.5 mm gap, the info line and 1 mm below it.
    return y + infoHeight + mm();
}

void PageFrame::paintFooter(QPainter& painter, int page, int pageCount) const
{
    const qreal bottom = device_.height();
    const qreal top = bottom - footerHeight_;
    painter.setFont(small_);
    painter.setPen(rulePen());
    // The rule sits 0.5 mm below the footer's top, and the text starts 2 mm below that top.
    painter.drawLine(QPointF(0, top + 0.5 * mm()), QPointF(width_, top + 0.5 * mm()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, top + 2 * mm(), width_, footerHeight_ - 2 * mm()), Qt::AlignHCenter,
                     footerText(page, pageCount));
}

QPen PageFrame::rulePen() const
{
    return QPen(QColor(96, 96, 96), 0.25 * mm());
}

QStringList PageFrame::headerTexts() const
{
    QStringList texts{def_.title};
    texts << def_.headings;
    if (!countText_.isEmpty())
        texts << countText_;
    texts << dateText_;
    return texts;
}

QString PageFrame::footerText(int page, int pageCount)
{
    // Pages are counted from zero, so page 0 of 3 reads "Página 1 de 3".
    return QStringLiteral("Página %1 de %2").arg(page + 1).arg(pageCount);
}

}  // namespace reports
