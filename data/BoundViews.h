#pragma once
// Bound views follow the current record of their data control by themselves, also while hidden:
// labels and text boxes show a field as text, check boxes are ticked for a true yes/no field,
// grids show every record, lookup combos list one field of their row source.
#include "Builder.h"
#include "Layout.h"

class QWidget;

namespace data {

class DataControl;

// Connects every control of the table that names a data source to that data control, found by
// name among the screen's controls. A field the table lacks shows nothing.
void bindViews(const forms::Layout& layout, const forms::Controls& controls);

// Binds one label, text box or check box to a field of a data control.
void bindField(QWidget* view, DataControl* dataControl, const QString& field);

}  // namespace data
