#include "Screen.h"

#include "MessageBox.h"
#include "Waiting.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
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
    // A window of fixed size gets a thin frame on Windows, without the resizing border; other
    // window systems are told by the fixed size alone.
    if (w.frame == FrameStyle::FixedSingle)
        f |= Qt::MSWindowsFixedSizeDialogHint;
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
    if (window.placement == Placement::Centred)
        centreOnScreen();
}

void Screen::centreOnScreen()
{
    QScreen* display = QGuiApplication::primaryScreen();
    if (!display)
        return;
    // The whole window, frame and title bar included; before the window manager has framed the
    // window the frame is not known and the client area stands for it.
    QRect whole = frameGeometry();
    whole.moveCenter(display->availableGeometry().center());
    move(whole.topLeft());
    centredWithMargins_ = frameMargins();
}

QMargins Screen::frameMargins() const
{
    const QRect inner = geometry(), outer = frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void Screen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (window_.placement == Placement::Centred)
        centreOnScreen();
}

void Screen::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager frames a window after it is shown, and tells its frame by moving it: the
    // window is centred again, frame included, each time the frame changes (never when the
    // reader moves it).
    if (window_.placement == Placement::Centred && isVisible() && frameMargins() != centredWithMargins_)
        centreOnScreen();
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

namespace {
// The handler as a slot: not while another handler waits (Waiting.h), and a failure escaping it
// is shown, and the program goes on.
std::function<void()> guarded(QWidget* source, std::function<void()> handler)
{
    return unlessWaiting([handler = std::move(handler), source] {
        try {
            handler();
        } catch (const std::exception& e) {
            showMessage(source->window(), {QStringLiteral("Se produjo un error: %1").arg(QString::fromLocal8Bit(e.what())),
                                           QStringLiteral("VELK"), MessageIcon::Critical});
        }
    });
}
}  // namespace

void onClick(QWidget* button, std::function<void()> handler)
{
    auto* b = qobject_cast<QAbstractButton*>(button);
    Q_ASSERT_X(b, "forms::onClick", "the control is not a button");
    if (b)
        QObject::connect(b, &QAbstractButton::clicked, b, guarded(b, std::move(handler)));
}

void onEnter(QWidget* input, std::function<void()> handler)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(input);
    if (auto* combo = qobject_cast<QComboBox*>(input))
        line = combo->lineEdit();  // an open list takes Enter itself, before the text field
    Q_ASSERT_X(line, "forms::onEnter", "the control is neither a text box nor an editable combo");
    if (line)
        QObject::connect(line, &QLineEdit::returnPressed, input, guarded(input, std::move(handler)));
}

}  // namespace forms
