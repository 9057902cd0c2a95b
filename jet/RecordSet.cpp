/*
 * A view onto a shared decoded table that shows either every row in file order or only the rows of
 * a shared index list, so many record sets can share one table and one ordering. Counts, names and
 * indexes answer 0, an empty string or -1 when there is no table. The cell accessors need a table
 * and pass each record through tableRow before reading it.
 */
#include "Database.h"

namespace jet {

RecordSet::RecordSet(std::shared_ptr<const Table> table, std::shared_ptr<const std::vector<int>> rows)
    : table_(std::move(table)), rows_(std::move(rows))
{
}

int RecordSet::recordCount() const
{
    if (!table_)
        return 0;
    // With a row list, the count is its length: 3 chosen rows of a 1000-row table give 3. Without
    // one, the count is every row of the table.
    return rows_ ? int(rows_->size()) : table_->rowCount();
}

int RecordSet::fieldCount() const
{
    return table_ ? table_->columnCount() : 0;
}

QString RecordSet::fieldName(int field) const
{
    return table_ ? table_->columnName(field) : QString();
}

int RecordSet::fieldIndex(QStringView name) const
{
    return table_ ? table_->columnIndex(name) : -1;
}

QVariant RecordSet::value(int record, int field) const
{
    return table_->value(tableRow(record), field);
}

bool RecordSet::isNull(int record, int field) const
{
    return table_->isNull(tableRow(record), field);
}

QString RecordSet::text(int record, int field) const
{
    // Reads the stored UTF-8 directly, with no typed conversion as in value().
    const std::string_view t = table_->utf8(tableRow(record), field);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

}  // namespace jet
