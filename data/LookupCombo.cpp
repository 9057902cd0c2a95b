/*
 * A combo box that lists one field of a data control's records. bind connects it to the control's
 * recordSetChanged signal so every refresh refills the list. Each fill rebuilds the items from the
 * current record set and keeps the text the combo was showing. setText selects an exact match, or
 * otherwise puts the text in the edit field.
 */
#include "LookupCombo.h"

#include "DataControl.h"
#include "FieldText.h"

#include <QLineEdit>

namespace data {

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    setCurrentIndex(-1);
}

void LookupCombo::bind(DataControl* rowSource, const QString& listField)
{
    // Rebinding first drops every connection from the old control, so a refresh of that control no
    // longer refills this list.
    if (rowSource_)
        disconnect(rowSource_, nullptr, this, nullptr);
    rowSource_ = rowSource;
    listField_ = listField;
    if (!rowSource)
        return;
    connect(rowSource, &DataControl::recordSetChanged, this, &LookupCombo::fillList);
    fillList();
}

void LookupCombo::fillList()
{
    // The shown text is saved before clear() drops the items and the current one, then it is
    // restored once the new items are in.
    const QString shown = text();
    const jet::RecordSet& set = rowSource_->recordSet();
    const int field = set.fieldIndex(listField_);
    QStringList values;
    if (field >= 0) {
        values.reserve(set.recordCount());
        for (int record = 0; record < set.recordCount(); ++record)
            values.append(fieldText(set, record, field));
    }
    clear();
    addItems(values);
    setText(shown);
}

QString LookupCombo::text() const
{
    return currentText();
}

void LookupCombo::setText(const QString& text)
{
    // An exact match selects its item. Otherwise index -1 clears the selection and the text goes
    // into the edit field, so a value missing from the list still shows.
    const int index = text.isEmpty() ? -1 : findText(text, Qt::MatchExactly);
    setCurrentIndex(index);
    if (index < 0)
        setEditText(text);
}

}  // namespace data
