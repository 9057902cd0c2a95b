#pragma once
// A record set seen as a table of rows and columns. Cells are read from the snapshot when the view
// asks for them, so a set of any size costs nothing per row.
#include "Database.h"
#include "GridColumn.h"

#include <QAbstractTableModel>

#include <vector>

namespace data {

class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordSetModel(QObject* parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    void setRecordSet(const jet::RecordSet& set);
    const jet::RecordSet& recordSet() const { return set_; }
    // The column the rows are sorted by (-1: none), which its heading tells a screen reader.
    void setSortOrder(int column, Qt::SortOrder order);
    // The field behind a column; -1 when the set has no such field.
    int fieldOf(int column) const { return column >= 0 && column < int(fields_.size()) ? fields_[std::size_t(column)] : -1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void resolveFields();

    std::vector<GridColumn> columns_;
    std::vector<int> fields_;  // field of each column in the set; -1 when the table lacks it
    jet::RecordSet set_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace data
