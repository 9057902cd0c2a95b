#pragma once
// A rounded rectangle: a filled background with a thin border, drawn behind the controls on it.
#include <QColor>
#include <QWidget>

namespace forms {

class Shape : public QWidget {
public:
    Shape(QColor fill, QColor border, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fill_;
    QColor border_;
};

}  // namespace forms
