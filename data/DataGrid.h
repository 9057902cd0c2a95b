#pragma once
// The data-bound grid: one row per record of its data control's set, in order, columns from a
// table, read-only. Its current row is the data control's current record, both ways. A grid may
// offer to sort by a column: a click on a heading asks for that column ascending, a second click
// descending; the grid shows the order it is told, the screen orders the records.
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
    // The rows whose record selectors are selected, in order; none when no row is.
    std::vector<int> selectedRows() const;

    // Puts a control at the right end of the caption bar, which then shows even without a caption.
    void addCaptionTool(QWidget* tool);

    // Headings that ask for an order (sortRequested), with the order shown on them.
    void enableSorting();
    // Shows the order the records are in: a column and a direction, or none (column -1).
    void showSortOrder(int column, Qt::SortOrder order);

signals:
    void sortRequested(int column, Qt::SortOrder order);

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
