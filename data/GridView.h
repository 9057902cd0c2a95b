#pragma once
// The table view inside a data grid: read-only, one current cell, Tab leaves the grid, and the
// arrow keys move the current cell only when the grid allows them.
#include <QTableView>

namespace data {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    bool allowArrows() const { return allowArrows_; }
    void setAllowArrows(bool allow) { allowArrows_ = allow; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool allowArrows_ = true;
};

}  // namespace data
