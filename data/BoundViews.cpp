/*
 * Ties the views of a screen to the data controls their layout names, so each shows a field of the
 * current record. Grids and lookup combos bind themselves. Any other view is filled by show once
 * at binding and again on every currentChanged of its data control.
 */
#include "BoundViews.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "FieldText.h"
#include "LookupCombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace data {
namespace {

// A check box gets fieldIsTrue; a label, line edit or plain text edit gets fieldText; a view of
// any other type is left as it is.
void show(QWidget* view, const DataControl& dc, const QString& fieldName)
{
    const jet::RecordSet& set = dc.recordSet();
    const int record = dc.absolutePosition();
    const int field = set.fieldIndex(fieldName);
    if (auto* box = qobject_cast<QCheckBox*>(view)) {
        box->setChecked(fieldIsTrue(set, record, field));
        return;
    }
    const QString text = fieldText(set, record, field);
    if (auto* label = qobject_cast<QLabel*>(view)) {
        label->setText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(view)) {
        line->setText(text);  // also drops whatever was typed into an unlocked box
        line->setCursorPosition(0);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(view)) {
        edit->setPlainText(text);
    }
}

}  // namespace

void bindField(QWidget* view, DataControl* dataControl, const QString& field)
{
    if (!view || !dataControl || field.isEmpty())
        return;
    if (auto* box = qobject_cast<QCheckBox*>(view))
        box->setEnabled(false);  // the record sets are read-only
    QPointer<DataControl> dc(dataControl);
    // The view is the connection's context, so the connection ends with the view; the data control
    // is held through a QPointer, so the lambda does nothing once the control is gone.
    QObject::connect(dataControl, &DataControl::currentChanged, view, [view, dc, field] {
        if (dc)
            show(view, *dc, field);
    });
    // Fills the view now, so it shows the current record without waiting for the next
    // currentChanged.
    show(view, *dataControl, field);
}

void bindViews(const forms::Layout& layout, const forms::Controls& controls)
{
    for (const forms::ControlSpec& spec : layout) {
        if (spec.dataSource.isEmpty())
            continue;
        auto* dc = controls.get<DataControl>(spec.dataSource);
        QWidget* view = controls.widget(spec.name);
        // A spec whose data source or view is not found stops a debug build at the assert;
        // otherwise it is warned about and skipped, and the other views are still bound.
        if (!dc || !view) {
            qWarning("data::bindViews: %s is bound to %s, which is not a data control of the table",
                     qPrintable(spec.name), qPrintable(spec.dataSource));
            Q_ASSERT_X(false, "data::bindViews", "a bound view names no data control of its screen");
            continue;
        }
        // Grids and combos are tested before falling back to bindField, since they bind to the
        // whole data control rather than showing one field.
        if (auto* grid = qobject_cast<DataGrid*>(view))
            grid->bind(dc);
        else if (auto* combo = qobject_cast<LookupCombo*>(view))
            combo->bind(dc, spec.dataField);
        else
            bindField(view, dc, spec.dataField);
    }
}

}  // namespace data
