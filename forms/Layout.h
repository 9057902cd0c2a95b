#pragma once
// A screen's controls as a table: one ControlSpec per control, read like the layout tables of the
// screens (name, kind, caption, place and size in twips, font, colours, alignment, tab index).
//
//   label("Label1", "Orvendel").at(6240, 600).size(5295, 615).font(24, kBold)
//       .fore(0x00FF8080).align(Align::Right).tab(1),
#include "Twips.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace forms {

enum class Kind {
    Frame,          // borderless panel
    Label,          // transparent, wraps at words
    Button,         // push button with a caption
    GraphicButton,  // push button in graphical style: a coloured face, no caption
    TextBox,
    CheckBox,
    Shape,          // rounded rectangle drawn behind the controls on it
    Picture,        // a picture stretched to the control
    DataControl,    // the kinds below are made by the screen's factory
    Grid,
    LookupCombo,
    RichText,
};

enum class Align { Left, Centre, Right };

constexpr bool kBold = true;
constexpr bool kUnderline = true;

struct ControlSpec {
    QString name;
    Kind kind = Kind::Label;
    QString text;
    QString parent;  // the panel it sits on; empty for the window's client area
    int left = 0, top = 0, width = 0, height = 0;
    double fontSize = 8.25;
    bool bold = false;
    bool underline = false;
    std::uint32_t foreColour = kDefaultColour;
    std::uint32_t backColour = kDefaultColour;
    std::uint32_t borderColour = kDefaultColour;
    Align alignment = Align::Left;
    int tabIndex = -1;  // -1: not in the tab order
    bool visible = true;
    bool enabled = true;
    // Text boxes.
    int maxLength = 0;  // 0: no limit
    bool multiLine = false;
    bool locked = false;
    bool bordered = true;
    QString toolTip;
    // Bound views and lookup combos: the data control and the field.
    QString dataSource;
    QString dataField;
    // Pictures: the resource; data controls: the design-time record source; rich text: the file.
    QString resource;
    // Accessibility: the control whose caption names this one, or a name of its own; the control
    // whose caption describes it, or a description of its own. A label that shows data is heard
    // by its value (its text) and described by its caption.
    QString labelledBy;
    QString accessibleName;
    QString describedBy;
    QString accessibleDescription;

    ControlSpec&& in(QString p) && { parent = std::move(p); return std::move(*this); }
    ControlSpec&& at(int l, int t) && { left = l; top = t; return std::move(*this); }
    ControlSpec&& size(int w, int h) && { width = w; height = h; return std::move(*this); }
    ControlSpec&& font(double points, bool b = false, bool u = false) &&
    {
        fontSize = points; bold = b; underline = u;
        return std::move(*this);
    }
    ControlSpec&& fore(std::uint32_t c) && { foreColour = c; return std::move(*this); }
    ControlSpec&& back(std::uint32_t c) && { backColour = c; return std::move(*this); }
    ControlSpec&& border(std::uint32_t c) && { borderColour = c; return std::move(*this); }
    ControlSpec&& align(Align a) && { alignment = a; return std::move(*this); }
    ControlSpec&& tab(int i) && { tabIndex = i; return std::move(*this); }
    ControlSpec&& hidden() && { visible = false; return std::move(*this); }
    ControlSpec&& disabled() && { enabled = false; return std::move(*this); }
    ControlSpec&& maxChars(int n) && { maxLength = n; return std::move(*this); }
    ControlSpec&& multi() && { multiLine = true; return std::move(*this); }
    ControlSpec&& lockedBox() && { locked = true; return std::move(*this); }
    ControlSpec&& noBorder() && { bordered = false; return std::move(*this); }
    ControlSpec&& tip(QString t) && { toolTip = std::move(t); return std::move(*this); }
    ControlSpec&& bind(QString source, QString field) &&
    {
        dataSource = std::move(source); dataField = std::move(field);
        return std::move(*this);
    }
    ControlSpec&& namedBy(QString control) && { labelledBy = std::move(control); return std::move(*this); }
    ControlSpec&& named(QString n) && { accessibleName = std::move(n); return std::move(*this); }
    ControlSpec&& describedByCaption(QString control) && { describedBy = std::move(control); return std::move(*this); }
    ControlSpec&& described(QString d) && { accessibleDescription = std::move(d); return std::move(*this); }
};

using Layout = std::vector<ControlSpec>;

// A layout told as another one "with these differences": each patch names a control of the base
// table and changes it (its name too, if the other screen calls it otherwise); a patch without a
// change removes the control.
struct Patch {
    QString name;
    std::function<void(ControlSpec&)> change;
};
Layout patched(Layout base, const std::vector<Patch>& patches);

ControlSpec frame(QString name);
ControlSpec label(QString name, QString caption = {});
ControlSpec button(QString name, QString caption);
ControlSpec graphicButton(QString name);
ControlSpec textBox(QString name);
ControlSpec checkBox(QString name, QString caption);
ControlSpec shape(QString name);
ControlSpec picture(QString name, QString resource);
ControlSpec dataControl(QString name, QString recordSource);
ControlSpec grid(QString name, QString dataSource);
ControlSpec lookupCombo(QString name, QString rowSource, QString listField);
ControlSpec richText(QString name, QString file);

// The window of a screen.
enum class FrameStyle { FixedSingle, Sizable };
enum class TitleButtons { CloseOnly, MinimizeAndClose, None };
enum class Placement { TopLeft, SystemDefault, Centred };

struct WindowSpec {
    QString caption;
    int width = 0, height = 0;  // client area, twips
    FrameStyle frame = FrameStyle::FixedSingle;
    TitleButtons buttons = TitleButtons::CloseOnly;
    std::uint32_t backColour = kDefaultColour;
    Placement placement = Placement::TopLeft;
};

}  // namespace forms
