#pragma once
// One button of a data control's navigation bar: a raised face with a black triangle, with a bar
// beside it for the moves to the first and to the last record.
#include <QAbstractButton>

namespace data {

class NavigationButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Move { First, Previous, Next, Last };
    NavigationButton(Move move, QWidget* parent);

    Move move() const { return move_; }
    QSize sizeHint() const override { return {15, 15}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Move move_;
};

}  // namespace data
