#pragma once
// A drop-down list filled from one field of a lookup data control's records, in their order. The
// reader may pick a value or type one; picking changes no record. It starts empty.
#include "DataControl.h"

#include <QComboBox>
#include <QPointer>

namespace data {

class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // Fills the list with this field of every record of the row source, now and at every refresh.
    void bind(DataControl* rowSource, const QString& listField);
    QString listField() const { return listField_; }

    QString text() const;
    // Shows this text; "" empties what the combo shows and keeps its list.
    void setText(const QString& text);

private:
    void fillList();

    QPointer<DataControl> rowSource_;
    QString listField_;
};

}  // namespace data
