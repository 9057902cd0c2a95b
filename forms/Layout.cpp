/*
 * Builds ControlSpec rows with small constructors that set the name, kind and caption and then
 * fill the fields their kind uses (resource, dataSource, dataField). It also derives one layout
 * from another through patches, keeping the base's row order.
 */
#include "Layout.h"

#include <algorithm>

namespace forms {
namespace {
ControlSpec make(QString name, Kind kind, QString text = {})
{
    ControlSpec c;
    c.name = std::move(name);
    c.kind = kind;
    c.text = std::move(text);
    return c;
}
}  // namespace

ControlSpec frame(QString name) { return make(std::move(name), Kind::Frame); }
ControlSpec label(QString name, QString caption) { return make(std::move(name), Kind::Label, std::move(caption)); }
ControlSpec button(QString name, QString caption) { return make(std::move(name), Kind::Button, std::move(caption)); }
ControlSpec graphicButton(QString name) { return make(std::move(name), Kind::GraphicButton); }
ControlSpec textBox(QString name) { return make(std::move(name), Kind::TextBox); }
ControlSpec checkBox(QString name, QString caption) { return make(std::move(name), Kind::CheckBox, std::move(caption)); }
ControlSpec shape(QString name) { return make(std::move(name), Kind::Shape); }

ControlSpec picture(QString name, QString resource)
{
    ControlSpec c = make(std::move(name), Kind::Picture);
    c.resource = std::move(resource);
    return c;
}

ControlSpec dataControl(QString name, QString recordSource)
{
    // The name is copied, not moved, because it is also the caption; the order in which C++
    // evaluates arguments is unspecified, so moving it in one argument could leave the other
    // empty.
    ControlSpec c = make(name, Kind::DataControl, name);  // the caption is the control's own name
    c.resource = std::move(recordSource);
    return c;
}

ControlSpec grid(QString name, QString dataSource)
{
    ControlSpec c = make(std::move(name), Kind::Grid);
    c.dataSource = std::move(dataSource);
    return c;
}

ControlSpec lookupCombo(QString name, QString rowSource, QString listField)
{
    ControlSpec c = make(std::move(name), Kind::LookupCombo);
    c.dataSource = std::move(rowSource);
    c.dataField = std::move(listField);
    return c;
}

ControlSpec richText(QString name, QString file)
{
    ControlSpec c = make(std::move(name), Kind::RichText);
    c.resource = std::move(file);
    return c;
}

// The base is taken by value and its rows are moved into the result. Example: base {A, B, C} with
// patches {B without a change, C renamed to D} gives {A, D}.
Layout patched(Layout base, const std::vector<Patch>& patches)
{
    Layout out;
    out.reserve(base.size());
    for (ControlSpec& c : base) {
        // Only the first patch with the control's name applies. It is matched against the name
        // before any change, so a rename never triggers a second patch, and a patch naming no row
        // does nothing.
        const auto patch = std::find_if(patches.begin(), patches.end(),
                                        [&](const Patch& p) { return p.name == c.name; });
        if (patch == patches.end()) {
            out.push_back(std::move(c));
        } else if (patch->change) {
            patch->change(c);
            out.push_back(std::move(c));
        }
    }
    return out;
}

}  // namespace forms
