/*
 * Turns a layout table into live widgets on a client area. build() walks the table in order: it
 * takes each control's parent from the client or from a control made earlier, makes the widget for
 * its kind (or asks the caller's factory), gives it the common geometry, font and state, and
 * registers it in Controls. A second pass then sets accessible names and descriptions, after every
 * widget exists. Last, the controls that carry a tab index are chained into the focus order, and
 * Controls keeps that order.
 */
#include "Builder.h"

#include "Shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace forms {
namespace {

// Left, and any value the switch does not list, falls through to AlignLeft.
Qt::Alignment horizontal(Align a)
{
    switch (a) {
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

// kDefaultColour leaves the style's palette untouched. Any other value goes through colour() into
// the one role asked for.
void setColour(QWidget* w, QPalette::ColorRole role, std::uint32_t vb)
{
    if (vb == kDefaultColour)
        return;
    QPalette p = w->palette();
    p.setColor(role, colour(vb));
    w->setPalette(p);
}

QWidget* makeFrame(const ControlSpec& s, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    // Without a back colour the frame is not filled, so whatever lies under it shows through.
    if (s.backColour != kDefaultColour) {
        f->setAutoFillBackground(true);
        setColour(f, QPalette::Window, s.backColour);
    }
    return f;
}

QWidget* makeLabel(const ControlSpec& s, QWidget* parent)
{
    auto* l = new QLabel(s.text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(horizontal(s.alignment) | Qt::AlignTop);
    if (s.backColour != kDefaultColour) {
        l->setAutoFillBackground(true);
        setColour(l, QPalette::Window, s.backColour);
    }
    setColour(l, QPalette::WindowText, s.foreColour);
    return l;
}

QWidget* makeButton(const ControlSpec& s, QWidget* parent)
{
    auto* b = new QPushButton(s.text, parent);
    // Not auto-default, so focusing the button inside a dialog does not make it the button that
    // Enter presses.
    b->setAutoDefault(false);
    if (s.backColour != kDefaultColour)
        setColour(b, QPalette::Button, s.backColour);
    setColour(b, QPalette::ButtonText, s.foreColour);
    return b;
}

// A face of one flat colour inside the usual raised border, as the graphical style draws it;
// the style's own shading would lighten the colour.
QWidget* makeGraphicButton(const ControlSpec& s, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    // Without a back colour, a fixed value is passed through colour() instead. The border and the
    // focus outline come from lighter(): each multiplies the face's brightness by the factor over
    // 100, up to the maximum, so a face of value 100 gets a border of 220.
    const QColor face = colour(s.backColour == kDefaultColour ? 0x8000000F : s.backColour);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 2px outset %2; }"
                                    "QPushButton:pressed { border-style: inset; }"
                                    "QPushButton:focus { outline: 1px dotted %3; }")
                         .arg(face.name(), face.lighter(220).name(), face.lighter(300).name()));
    return b;
}

QWidget* makeTextBox(const ControlSpec& s, QWidget* parent)
{
    QWidget* box;
    // Multi-line text becomes a QPlainTextEdit and single-line text a QLineEdit. Both get the same
    // colour roles and tooltip.
    if (s.multiLine) {
        auto* t = new QPlainTextEdit(parent);
        t->setReadOnly(s.locked);
        // A locked box cannot be edited, but its text can still be selected by mouse or keyboard
        // and copied.
        if (s.locked)
            t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The vertical bar always shows. The text wraps to the width, so it needs no horizontal
        // bar.
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab moves to the next control instead of typing a tab character.
        t->setTabChangesFocus(true);
        if (!s.bordered)
            t->setFrameShape(QFrame::NoFrame);
        box = t;
        setColour(box, QPalette::Text, s.foreColour);
        setColour(box, QPalette::Base, s.backColour);
    } else {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(s.locked);
        // A maxLength of zero or less keeps QLineEdit's own limit.
        if (s.maxLength > 0)
            e->setMaxLength(s.maxLength);
        e->setFrame(s.bordered);
        box = e;
        setColour(box, QPalette::Text, s.foreColour);
        setColour(box, QPalette::Base, s.backColour);
    }
    if (!s.toolTip.isEmpty())
        box->setToolTip(s.toolTip);
    return box;
}

QWidget* makeCheckBox(const ControlSpec& s, QWidget* parent)
{
    auto* c = new QCheckBox(s.text, parent);
    if (s.backColour != kDefaultColour) {
        // A button fills its background with the Button role, not Window.
        c->setAutoFillBackground(true);
        setColour(c, QPalette::Window, s.backColour);
        setColour(c, QPalette::Button, s.backColour);
    }
    setColour(c, QPalette::WindowText, s.foreColour);
    return c;
}

QWidget* makePicture(const ControlSpec& s, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(QPixmap(s.resource));
    l->setScaledContents(true);
    // Any non-default border colour turns on a one-pixel box frame.
    if (s.borderColour != kDefaultColour) {
        l->setFrameShape(QFrame::Box);
        l->setLineWidth(1);
    }
    return l;
}

QWidget* makeBuiltIn(const ControlSpec& s, QWidget* parent)
{
    switch (s.kind) {
    case Kind::Frame: return makeFrame(s, parent);
    case Kind::Label: return makeLabel(s, parent);
    case Kind::Button: return makeButton(s, parent);
    case Kind::GraphicButton: return makeGraphicButton(s, parent);
    case Kind::TextBox: return makeTextBox(s, parent);
    case Kind::CheckBox: return makeCheckBox(s, parent);
    case Kind::Shape:
        // A default border colour becomes 0 before colour() converts it.
        return new Shape(colour(s.backColour), colour(s.borderColour == kDefaultColour ? 0 : s.borderColour), parent);
    case Kind::Picture: return makePicture(s, parent);
    // Kinds not listed here return null, so build() hands them to the caller's factory.
    default: return nullptr;
    }
}

// Returns empty when the named control is missing or is neither a label nor a button.
QString captionOf(const Controls& controls, const QString& name)
{
    QWidget* w = controls.widget(name);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return {};
}

}  // namespace

// A negative tab index keeps a control out of Tab navigation. A control that takes focus then
// takes it only by click, one with NoFocus keeps NoFocus, and frames are left as they are.
// Controls marked visible are not shown here; they appear with their parent.
void applyCommon(QWidget* w, const ControlSpec& s)
{
    w->setObjectName(s.name);
    w->setGeometry(pixelRect(s.left, s.top, s.width, s.height));
    w->setFont(msSansSerif(s.fontSize, s.bold, s.underline));
    w->setEnabled(s.enabled);
    if (s.tabIndex < 0 && s.kind != Kind::Frame)
        w->setFocusPolicy(w->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    if (!s.visible)
        w->setVisible(false);
}

void build(QWidget* client, const Layout& layout, Controls& controls, const ControlFactory& factory)
{
    QList<std::pair<int, QWidget*>> tabbed;
    for (const ControlSpec& s : layout) {
        // A parent must appear earlier in the table than its children, because only controls
        // already built can be looked up.
        QWidget* parent = s.parent.isEmpty() ? client : controls.widget(s.parent);
        if (!parent) {
            qWarning("forms::build: %s sits on %s, which the table does not define before it",
                     qPrintable(s.name), qPrintable(s.parent));
            Q_ASSERT_X(false, "forms::build", "a control's parent is not in the layout table");
            // In builds where the assertion is compiled out, the control lands on the client area
            // after the warning.
            parent = client;
        }
        QWidget* w = makeBuiltIn(s, parent);
        if (!w && factory)
            w = factory(s, parent);
        if (!w)
            continue;
        applyCommon(w, s);
        // A shape is sent below its siblings so the controls drawn over it stay visible.
        if (s.kind == Kind::Shape)
            w->lower();
        controls.add(s.name, w);
        if (s.tabIndex >= 0)
            tabbed.append({s.tabIndex, w});
    }
    // This runs after every widget exists, so labelledBy and describedBy may name a control
    // further down the table. An explicit name or description wins over the caption it refers to.
    for (const ControlSpec& s : layout) {
        QWidget* w = controls.widget(s.name);
        if (!w)
            continue;
        if (!s.accessibleName.isEmpty())
            w->setAccessibleName(s.accessibleName);
        else if (!s.labelledBy.isEmpty())
            w->setAccessibleName(captionOf(controls, s.labelledBy));
        if (!s.accessibleDescription.isEmpty())
            w->setAccessibleDescription(s.accessibleDescription);
        else if (!s.describedBy.isEmpty())
            w->setAccessibleDescription(captionOf(controls, s.describedBy));
        // An editable combo's text field is reached on its own: it carries the combo's name.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(w->accessibleName());
    }
    // The stable sort keeps table order between controls with equal tab indexes.
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QPointer<QWidget>> order;
    for (const auto& [index, w] : tabbed)
        order.append(w);
    // Each call makes order[i] follow order[i - 1]. With indexes 2, 0, 1, the chain runs through
    // the controls with 0, 1 and 2.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    controls.setTabOrder(std::move(order));
}

}  // namespace forms
