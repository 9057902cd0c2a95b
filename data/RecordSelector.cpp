/*
 * A vertical header used as a column of record selectors. setCurrentRow stores a row and repaints.
 * paintSection draws the style's section and, on the current row alone, a triangle pointing right.
 * Resizing any one section becomes the default size of every section.
 */
#include "RecordSelector.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace data {

RecordSelector::RecordSelector(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Interactive);
    setSectionsClickable(true);
    setHighlightSections(false);
    setFixedWidth(15);
    connect(this, &QHeaderView::sectionResized, this, &RecordSelector::applyToAllRows);
}

void RecordSelector::setCurrentRow(int row)
{
    // An unchanged row returns early and causes no repaint.
    if (row == currentRow_)
        return;
    currentRow_ = row;
    viewport()->update();
}

void RecordSelector::applyToAllRows(int, int, int newSize)
{
    // setDefaultSectionSize can emit sectionResized again. The resizing_ flag stops that signal
    // from re-entering this slot.
    if (resizing_)
        return;
    resizing_ = true;
    setDefaultSectionSize(newSize);
    resizing_ = false;
}

void RecordSelector::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The style leaves the painter clipped to nothing after drawing a section.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // Rows other than the current one keep the plain style section.
    if (logicalIndex != currentRow_)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    // The triangle's half-height is a quarter of the row height, held between 2 and 5. A 20-pixel
    // row gives 5, and a 6-pixel row gives 2.
    const qreal side = std::clamp(rect.height() * 0.25, 2.0, 5.0);
    const QPointF c = QRectF(rect).center();
    painter->drawPolygon(QPolygonF{QPointF(c.x() - side / 2, c.y() - side), QPointF(c.x() - side / 2, c.y() + side),
                                   QPointF(c.x() + side / 2 + 1, c.y())});
    painter->restore();
}

}  // namespace data
