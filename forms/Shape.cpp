/*
 * Paints an antialiased rounded rectangle in the given fill and border colours, and lets mouse
 * events fall through.
 */
#include "Shape.h"

#include <QPainter>

namespace forms {

Shape::Shape(QColor fill, QColor border, QWidget* parent) : QWidget(parent), fill_(fill), border_(border)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border_, 1));
    p.setBrush(fill_);
    // The radius is an eighth of the shorter side, capped at 16: a widget 80 px tall gets 10.
    const qreal radius = qMin(16.0, qMin(width(), height()) / 8.0);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace forms
