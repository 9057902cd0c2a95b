#pragma once
// Turns a layout table into widgets. Every widget's objectName is its control name; the controls
// with a tab index are chained in that order.
#include "Layout.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace forms {

class Controls {
public:
    QWidget* widget(const QString& name) const { return byName_.value(name).data(); }
    template <class T>
    T* get(const QString& name) const { return qobject_cast<T*>(widget(name)); }
    const QList<QPointer<QWidget>>& tabOrder() const { return tabOrder_; }

    void add(const QString& name, QWidget* w) { byName_.insert(name, w); }
    void setTabOrder(QList<QPointer<QWidget>> order) { tabOrder_ = std::move(order); }

private:
    QHash<QString, QPointer<QWidget>> byName_;
    QList<QPointer<QWidget>> tabOrder_;
};

// Makes the controls of kinds the form runtime does not know itself (data controls, grids,
// lookup combos, rich-text boxes); it may return null for a control the screen does not need.
using ControlFactory = std::function<QWidget*(const ControlSpec&, QWidget* parent)>;

// Builds the table's controls on the client area, in table order (earlier rows lie below later
// ones, except shapes, which always lie behind their siblings).
void build(QWidget* client, const Layout& layout, Controls& controls, const ControlFactory& factory = {});

// Applies the table's common settings (place, font, colours, visibility) to a widget.
void applyCommon(QWidget* w, const ControlSpec& spec);

}  // namespace forms
