/*
 * Draws a record-navigation button by hand. First it paints a sunken or raised bevel from the
 * current style. Then it paints a filled triangle that points left for First and Previous and
 * right for Next and Last. First and Last also get a bar on the outer side. Only Previous and Next
 * repeat while held, and no move takes focus.
 */
#include "NavigationButton.h"

#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionButton>

#include <algorithm>

namespace data {
namespace {
QString accessibleNameOf(NavigationButton::Move move)
{
    switch (move) {
    case NavigationButton::First: return QStringLiteral("Primer registro");
    case NavigationButton::Previous: return QStringLiteral("Registro anterior");
    case NavigationButton::Next: return QStringLiteral("Registro siguiente");
    // Last falls through to the return below, so every path of the switch yields a name.
    case NavigationButton::Last: break;
    }
    return QStringLiteral("Último registro");
}
}  // namespace

NavigationButton::NavigationButton(Move move, QWidget* parent) : QAbstractButton(parent), move_(move)
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(accessibleNameOf(move));
    setAutoRepeat(move == Previous || move == Next);
}

void NavigationButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);

    // The triangle's width is 30% of the smaller side and never less than 3; its height is twice
    // that. For example, a 15×15 button gives side 4.5 and a triangle 9 pixels tall.
    const qreal side = std::max<qreal>(3, std::min(width(), height()) * 0.3);
    const bool leftward = move_ == First || move_ == Previous;
    const bool withBar = move_ == First || move_ == Last;
    // When pressed, the glyph moves one pixel right and down to follow the sunken bevel.
    const QPointF centre = QRectF(rect()).center() + (isDown() ? QPointF(1, 1) : QPointF());
    const qreal half = side / 2;
    // With a bar, the triangle moves one pixel away from it: right for First, left for Last. The
    // 2-pixel bar plus the triangle then stay centred.
    const qreal shift = withBar ? (leftward ? 1 : -1) : 0;
    QPolygonF triangle;
    if (leftward)
        triangle << QPointF(centre.x() - half + shift, centre.y()) << QPointF(centre.x() + half + shift, centre.y() - side)
                 << QPointF(centre.x() + half + shift, centre.y() + side);
    else
        triangle << QPointF(centre.x() + half + shift, centre.y()) << QPointF(centre.x() - half + shift, centre.y() - side)
                 << QPointF(centre.x() - half + shift, centre.y() + side);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.drawPolygon(triangle);
    if (withBar) {
        // The bar sits just beyond the triangle's tip and spans its full height, 2 × side.
        const qreal x = leftward ? centre.x() - half + shift - 2 : centre.x() + half + shift;
        p.drawRect(QRectF(x, centre.y() - side, 2, 2 * side));
    }
}

}  // namespace data
