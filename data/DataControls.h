#pragma once
// The screens' side of data controls: making them from a layout table and opening them when the
// screen loads.
#include "BoundViews.h"
#include "Builder.h"
#include "Layout.h"

#include <QString>

class QWidget;

namespace data {

// A forms::ControlFactory for data controls, grids and lookup combos; null for other kinds.
QWidget* makeControl(const forms::ControlSpec& spec, QWidget* parent);

// Opens every data control of a screen on its design-time record source, in table order. On the
// first failure stops and gives a Spanish message naming the database file and the reason.
bool openAll(const forms::Controls& controls, QString* error = nullptr);
bool openAll(QWidget* screen, QString* error = nullptr);

}  // namespace data
