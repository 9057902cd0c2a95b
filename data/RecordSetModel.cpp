/*
 * Presents a record set to Qt views as a flat table. The columns come from GridColumn entries, and
 * fields_ maps each column to a field index of the set. That map is rebuilt whenever the columns
 * or the set change, inside a model reset so views query everything again. Cell text is formatted
 * only when a view asks. The sort state changes nothing but what the headings report to screen
 * readers.
 */
#include "RecordSetModel.h"

#include "FieldText.h"

namespace data {

RecordSetModel::RecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    // The map must be rebuilt before endResetModel, so fields_ stays parallel to columns_ when
    // views read again.
    resolveFields();
    endResetModel();
}

void RecordSetModel::setRecordSet(const jet::RecordSet& set)
{
    beginResetModel();
    set_ = set;
    resolveFields();
    endResetModel();
}

void RecordSetModel::setSortOrder(int column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    // Only header text depends on the sort, so heading data is reported changed for all columns.
    // With no columns, max keeps the range at 0 to 0.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void RecordSetModel::resolveFields()
{
    fields_.clear();
    for (const GridColumn& c : columns_)
        fields_.push_back(set_.fieldIndex(c.field));
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has children, so the table stays flat.
    return parent.isValid() ? 0 : set_.recordCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    // An index past the set's records or the columns gives an empty QVariant.
    if (!index.isValid() || index.row() >= set_.recordCount() || index.column() >= int(columns_.size()))
        return {};
    const int field = fields_[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Display text and screen-reader text are the same: the field as text in the column's
        // number format.
        return fieldText(set_, index.row(), field, columns_[std::size_t(index.column())].numberFormat);
    case Qt::TextAlignmentRole: {
        // Only Integer and Real fields align right. A missing field, or a set with no table,
        // aligns left.
        const bool number = field >= 0 && set_.table()
            && (set_.table()->columnType(field) == jet::ColumnType::Integer
                || set_.table()->columnType(field) == jet::ColumnType::Real);
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical || section < 0 || section >= int(columns_.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return columns_[std::size_t(section)].header;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::InitialSortOrderRole:
        return int(Qt::AscendingOrder);  // a first click sorts from the smallest
    case Qt::AccessibleDescriptionRole:
        // Only the sorted column describes its order to screen readers.
        if (section != sortColumn_)
            return {};
        return sortOrder_ == Qt::AscendingOrder ? QStringLiteral("Orden ascendente") : QStringLiteral("Orden descendente");
    default:
        return {};
    }
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    // Valid cells can be selected but offer no editing flag.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace data
