#include "Screen.h"

#include "MessageBox.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <exception>

namespace forms {
namespace {
Qt::WindowFlags flagsFor(const WindowSpec& w)
{
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (w.buttons) {
    case TitleButtons::CloseOnly: f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint; break;
    case TitleButtons::MinimizeAndClose:
        f |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case TitleButtons::None: break;
    }
    return f;
}
}  // namespace

Screen::Screen(QString screenName, const WindowSpec& window)
    : QWidget(nullptr, flagsFor(window)), screenName_(std::move(screenName)), window_(window)
{
    setObjectName(screenName_);
    setWindowTitle(window.caption);
    const QSize client(pixels(window.width), pixels(window.height));
    if (window.frame == FrameStyle::FixedSingle)
        setFixedSize(client);
    else
        resize(client);
    if (window.backColour != kDefaultColour) {
        QPalette p = palette();
        p.setColor(QPalette::Window, colour(window.backColour));
        setPalette(p);
        setAutoFillBackground(true);
    }
    setFont(msSansSerif(8.25));
    if (window.placement == Placement::Centred) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            QRect r(QPoint(), client);
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

void Screen::placeTopLeft()
{
    move(0, 0);
}

void Screen::focusFirstControl()
{
    for (const QPointer<QWidget>& w : controls_.tabOrder()) {
        if (w && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Screen::buildControls(const Layout& layout, const ControlFactory& factory)
{
    build(this, layout, controls_, factory);
}

void Screen::closeEvent(QCloseEvent* event)
{
    // The title bar's close button unloads the screen; the registry destroys it. A window without
    // title-bar buttons closes only through its own buttons.
    event->ignore();
    if (window_.buttons != TitleButtons::None)
        emit closeRequested();
}

void onClick(QWidget* button, std::function<void()> handler)
{
    auto* b = qobject_cast<QAbstractButton*>(button);
    if (!b)
        return;
    QObject::connect(b, &QAbstractButton::clicked, b, [handler = std::move(handler), b] {
        try {
            handler();
        } catch (const std::exception& e) {
            showMessage(b->window(), {QStringLiteral("Se produjo un error: %1").arg(QString::fromLocal8Bit(e.what())),
                                      QStringLiteral("VELK"), MessageIcon::Critical});
        }
    });
}

}  // namespace forms
