#pragma once
// How a field of a record is shown as text by labels, text boxes and grid cells.
#include <QString>

namespace jet {
class RecordSet;
}

namespace data {

// Number format of a grid column that shows "Off" for false or zero and "On" otherwise.
inline constexpr char16_t kOnOffFormat[] = u"On/Off";

// The field as text: empty for no value, "Verdadero"/"Falso" for a yes/no value, the stored text
// otherwise. With the "On/Off" format, "Off" for false or zero and "On" for any other value.
QString fieldText(const jet::RecordSet& set, int record, int field, const QString& numberFormat = {});

// True only for a yes/no value that is true (or a non-zero number).
bool fieldIsTrue(const jet::RecordSet& set, int record, int field);

}  // namespace data
