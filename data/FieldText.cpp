/*
 * Turns one field of a record into the text labels, text boxes and grid cells show, and into the
 * tick of a check box. Yes/no columns are known from the set's table type; other values go by
 * their text, read as a number where it is one.
 */
#include "FieldText.h"

#include "Database.h"

namespace data {
namespace {

bool isYesNo(const jet::RecordSet& set, int field)
{
    // A set without a table has no column types, so no field of it counts as yes/no.
    return set.table() && set.table()->columnType(field) == jet::ColumnType::Bool;
}

QString onOff(const jet::RecordSet& set, int record, int field)
{
    if (isYesNo(set, field))
        return set.value(record, field).toBool() ? QStringLiteral("On") : QStringLiteral("Off");
    // For example, "0.0" gives Off, "12" gives On, any other text On, and blanks give empty text.
    const QString text = set.text(record, field).trimmed();
    if (text.isEmpty())
        return {};
    bool number = false;
    const double v = text.toDouble(&number);
    if (number)
        return v == 0 ? QStringLiteral("Off") : QStringLiteral("On");
    return QStringLiteral("On");
}

}  // namespace

QString fieldText(const jet::RecordSet& set, int record, int field, const QString& numberFormat)
{
    // Bad indices and null values all give empty text before any format applies.
    if (field < 0 || record < 0 || record >= set.recordCount() || set.isNull(record, field))
        return {};
    // The format is compared case-insensitively, so "on/off" works too.
    if (numberFormat.compare(QStringView(kOnOffFormat), Qt::CaseInsensitive) == 0)
        return onOff(set, record, field);
    if (isYesNo(set, field))
        return set.value(record, field).toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    return set.text(record, field);
}

bool fieldIsTrue(const jet::RecordSet& set, int record, int field)
{
    if (field < 0 || record < 0 || record >= set.recordCount() || set.isNull(record, field))
        return false;
    const QVariant v = set.value(record, field);
    // A bool value decides by itself; any other type goes by its text, so "abc" is false and "-3"
    // true.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    bool number = false;
    const double d = set.text(record, field).toDouble(&number);
    return number && d != 0;
}

}  // namespace data
