#pragma once
// The narrow column of record selectors at the left of a grid's rows: it marks the current row
// with a triangle, and dragging a row boundary in it sets one height for every row.
#include <QHeaderView>

namespace data {

class RecordSelector : public QHeaderView {
    Q_OBJECT
public:
    explicit RecordSelector(QWidget* parent = nullptr);

    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void applyToAllRows(int logicalIndex, int oldSize, int newSize);

    int currentRow_ = -1;
    bool resizing_ = false;
};

}  // namespace data
