#pragma once
// The data-bound grid: one row per record of its data control's set, in order, columns from a
// table, read-only. Its current row is the data control's current record, both ways.
#include "DataControl.h"
#include "GridColumn.h"

#include <QFrame>
#include <QPointer>

#include <vector>

class QLabel;
class QModelIndex;

namespace data {

class GridView;
class RecordSelector;
class RecordSetModel;

class DataGrid : public QFrame {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setColumns(std::vector<GridColumn> columns);
    void setSettings(const GridSettings& settings);
    const GridSettings& settings() const { return settings_; }

    // Follows this data control's record set and current record from now on.
    void bind(DataControl* dataControl);
    DataControl* dataControl() const { return dataControl_; }

    GridView* view() const { return view_; }
    RecordSetModel* model() const { return model_; }
    RecordSelector* recordSelector() const { return selector_; }
    QLabel* captionBar() const { return caption_; }
    int currentRow() const;

private:
    void showRecordSet();
    void showCurrent(int position);
    void rowChosen(int row);
    void applyColumnWidths();
    void applyFonts();

    GridSettings settings_;
    RecordSetModel* model_;
    GridView* view_;
    RecordSelector* selector_;
    QLabel* caption_;
    QPointer<DataControl> dataControl_;
    bool following_ = false;  // true while the grid follows its data control
};

}  // namespace data
