#include "ReportRenderer.h"

#include "PageFlow.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

namespace reports {
namespace {

const QColor titleColour(0x00, 0x00, 0x80);
const QString partGap = QStringLiteral("\u2003\u2003");

// Line breaks of memo texts (CR LF as the catalogue stores them) become breaks of the paragraph.
QString printable(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\t', u' ');
    return text;
}

QTextLayout::FormatRange boldRange(qsizetype start, qsizetype length, bool underline = false)
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontUnderline(underline);
    return {int(start), int(length), format};
}

struct Metrics {
    qreal mm;  // device pixels in a millimetre
    QFont body, bold, title, heading, small;
};

class PagePainter {
public:
    PagePainter(const PreparedReport& report, QDate date, QPagedPaintDevice* device)
        : report_(report), def_(report.definition), device_(device), width_(device->width())
    {
        m_.mm = device->logicalDpiY() / 25.4;
        QFont base;
        base.setStyleHint(QFont::SansSerif);
        QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
        if (!def_.fontFamily.isEmpty())
            families.prepend(def_.fontFamily);
        base.setFamilies(families);
        m_.body = base;
        m_.body.setPointSizeF(def_.fontPoints);
        m_.bold = m_.body;
        m_.bold.setBold(true);
        m_.title = m_.bold;
        m_.title.setPointSizeF(def_.fontPoints * 1.6);
        m_.heading = m_.body;
        m_.heading.setPointSizeF(def_.fontPoints * 1.1);
        m_.small = m_.body;
        m_.small.setPointSizeF(def_.fontPoints * 0.85);
        dateText_ = QLocale(QLocale::Spanish).toString(date, QStringLiteral("d 'de' MMMM 'de' yyyy"));
        const qsizetype count = qsizetype(report.selected.size());
        if (def_.kind == ReportKind::List)
            countText_ = count == 1 ? QStringLiteral("1 ficha") : QStringLiteral("%1 fichas").arg(count);
        headerHeight_ = paintHeader(nullptr);
        footerHeight_ = QFontMetricsF(m_.small, device).height() + 2 * m_.mm;
    }

    qreal bodyTop() const { return headerHeight_ + 3 * m_.mm; }
    qreal bodyHeight() const { return device_->height() - bodyTop() - footerHeight_ - 2 * m_.mm; }

    void addRecords(PageFlow& flow) const
    {
        const qreal line = QFontMetricsF(m_.body, device_).height();
        if (report_.selected.empty()) {
            flow.startBlock(false);
            flow.addParagraph({QStringLiteral("Ninguna ficha cumple la selección."), {}}, m_.body);
        }
        bool first = true;
        for (int record : report_.selected) {
            flow.startBlock(def_.kind == ReportKind::Sheet && !first);
            first = false;
            for (int i = 0; i < def_.body.size(); ++i)
                addItem(flow, record, i, line);
        }
        flow.finish();
    }

    // Paints the heading of a page; with no painter only measures it. Returns its height.
    qreal paintHeader(QPainter* painter) const
    {
        qreal y = 0;
        const auto centred = [&](const QString& text, const QFont& font, const QColor& colour) {
            const QRectF box = QFontMetricsF(font, device_).boundingRect(QRectF(0, y, width_, 1e6),
                                                                          Qt::AlignHCenter | Qt::TextWordWrap, text);
            if (painter) {
                painter->setFont(font);
                painter->setPen(colour);
                painter->drawText(QRectF(0, y, width_, box.height()), Qt::AlignHCenter | Qt::TextWordWrap, text);
            }
            y += box.height();
        };
        centred(def_.title, m_.title, titleColour);
        for (const QString& heading : def_.headings)
            centred(heading, m_.heading, Qt::black);
        y += 1.5 * m_.mm;
        const qreal infoHeight = QFontMetricsF(m_.small, device_).height();
        if (painter) {
            painter->setFont(m_.small);
            painter->setPen(Qt::black);
            painter->drawText(QRectF(0, y, width_, infoHeight), Qt::AlignLeft, countText_);
            painter->drawText(QRectF(0, y, width_, infoHeight), Qt::AlignRight, dateText_);
            painter->setPen(rulePen());
            painter->drawLine(QPointF(0, y + infoHeight + m_.mm), QPointF(width_, y + infoHeight + m_.mm));
        }
        return y + infoHeight + m_.mm;
    }

    void paintFooter(QPainter& painter, int page, int pageCount) const
    {
        const qreal bottom = device_->height();
        const qreal top = bottom - footerHeight_;
        painter.setFont(m_.small);
        painter.setPen(rulePen());
        painter.drawLine(QPointF(0, top + 0.5 * m_.mm), QPointF(width_, top + 0.5 * m_.mm));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, top + 2 * m_.mm, width_, footerHeight_ - 2 * m_.mm), Qt::AlignHCenter,
                         QStringLiteral("Página %1 de %2").arg(page + 1).arg(pageCount));
    }

    QPen rulePen() const { return QPen(QColor(96, 96, 96), 0.25 * m_.mm); }

private:
    void addItem(PageFlow& flow, int record, int index, qreal line) const
    {
        const BodyItem& item = def_.body[index];
        switch (item.kind) {
        case BodyItem::Kind::Line: {
            StyledText text;
            for (int p = 0; p < item.parts.size(); ++p) {
                const FieldPart& part = item.parts[p];
                if (p > 0)
                    text.text += partGap;
                text.formats << boldRange(text.text.size(), part.caption.size());
                text.text += part.caption;
                if (part.hasField())
                    text.text += (part.caption.isEmpty() ? QString() : QString(QChar::Nbsp))
                                 + printable(report_.valueText(record, index, p));
            }
            flow.addParagraph(text, m_.body, 0, 0.2 * line);
            break;
        }
        case BodyItem::Kind::Text: {
            const FieldPart& part = item.parts.first();
            const QString value = printable(report_.valueText(record, index, 0));
            flow.addParagraph({part.caption, {boldRange(0, part.caption.size())}}, m_.body, 0, 0.35 * line, !value.isEmpty());
            if (!value.isEmpty())
                flow.addParagraph({value, {}}, m_.body, 4 * m_.mm, 0.1 * line);
            break;
        }
        case BodyItem::Kind::Section:
            flow.addParagraph({item.text, {boldRange(0, item.text.size(), true)}}, m_.heading, 0, 0.7 * line, true);
            break;
        case BodyItem::Kind::Rule:
            flow.addRule(0.4 * line);
            break;
        case BodyItem::Kind::Space:
            flow.addSpace(0.5 * line);
            break;
        }
    }

    const PreparedReport& report_;
    const ReportDefinition& def_;
    QPagedPaintDevice* device_;
    qreal width_;
    Metrics m_;
    QString dateText_;
    QString countText_;
    qreal headerHeight_ = 0;
    qreal footerHeight_ = 0;
};

}  // namespace

ReportRenderer::ReportRenderer(const PreparedReport& report, QDate printDate) : report_(report), date_(printDate)
{
}

void ReportRenderer::applyPageSetup(QPagedPaintDevice* device) const
{
    device->setPageLayout(report_.definition.page.pageLayout());
}

int ReportRenderer::render(QPagedPaintDevice* device) const
{
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    const PagePainter pages(report_, date_, device);
    PageFlow flow(device, device->width(), pages.bodyHeight());
    pages.addRecords(flow);
    for (int page = 0; page < flow.pageCount(); ++page) {
        if (page > 0)
            device->newPage();
        pages.paintHeader(&painter);
        flow.paintPage(painter, page, QPointF(0, pages.bodyTop()), pages.rulePen());
        pages.paintFooter(painter, page, flow.pageCount());
    }
    painter.end();
    return flow.pageCount();
}

}  // namespace reports
