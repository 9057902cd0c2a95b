#pragma once
// The screens' side of data controls: making them from a layout table and opening them when the
// screen loads.
#include "BoundViews.h"
#include "Builder.h"
#include "Layout.h"

#include "Result.h"
#include "Screen.h"

#include <QString>

#include <memory>

class QWidget;

namespace data {

// A forms::ControlFactory for data controls, grids and lookup combos; null for other kinds.
QWidget* makeControl(const forms::ControlSpec& spec, QWidget* parent);

// Opens every data control of a screen on its design-time record source, in table order. On the
// first failure stops with a Spanish message naming what could not be read, the database file and
// the reason (the engine's fault code kept).
core::Result<void> openAll(const forms::Controls& controls);
core::Result<void> openAll(QWidget* screen);

// The screen with its data controls open; or, when one cannot be opened, none, after a message
// box titled `title` that tells the reader why (none when the reader cancelled the reading).
std::unique_ptr<forms::Screen> withDataOpen(std::unique_ptr<forms::Screen> screen, const QString& title);

}  // namespace data
