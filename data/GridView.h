#pragma once
// The table view inside a data grid: read-only, one current cell, Tab leaves the grid, and the
// arrow keys move the current cell only when the grid allows them. Whole rows are selected
// through the record selectors (a click, Ctrl+click to add, Shift+click for a run); a click in a
// cell only moves the current cell and clears that selection.
#include <QTableView>

namespace data {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    bool allowArrows() const { return allowArrows_; }
    void setAllowArrows(bool allow) { allowArrows_ = allow; }

signals:
    // Ctrl+C (or the platform's copy keys): the grid's owner says what is copied.
    void copyRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    bool allowArrows_ = true;
};

}  // namespace data
