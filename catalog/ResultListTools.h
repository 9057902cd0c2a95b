#pragma once
// What the result list offers beyond its layout, as programs for consulting a collection do: a
// box that narrows the list as the reader types ("Buscar en todo", also reached by Ctrl+F), a
// click on a heading that sorts by that column, Ctrl+C that copies the selected rows (or the
// current one) as a table, and "Exportar…" (Ctrl+E) that saves the whole list as a CSV file. The
// grid's context menu offers the same; every piece is named for a screen reader.
#include "QueryBuilder.h"

#include <QObject>

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;

namespace data {
class DataGrid;
}

namespace catalog {

class ShownSelection;

class ResultListTools : public QObject {
    Q_OBJECT
public:
    // `showList` brings the result list panel to the front.
    ResultListTools(const CatalogProfile& profile, QWidget* screen, data::DataGrid* grid, ShownSelection* shown,
                    std::function<void()> showList);

    QLineEdit* searchBox() const { return box_; }
    // Back to the list as a criteria search left it: the box emptied, no order on the headings.
    void startOver();

    void searchEverywhere();   // the box's text changed
    void sortBy(int column, Qt::SortOrder order);
    void copyRows();           // Ctrl+C
    void exportList();         // "Exportar…"
    // Saves the list as CSV at the path given (ListExport.h), with a progress window and
    // "Cancelar" if it lasts; false, after a message, when it could not, and false when the reader
    // cancelled it.
    bool exportTo(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSortChosen();
    void focusSearchBox();
    void showContextMenu(const QPoint& at);

    const CatalogProfile& profile_;
    QWidget* screen_;
    data::DataGrid* grid_;
    ShownSelection* shown_;
    std::function<void()> showList_;
    QLineEdit* box_;
};

}  // namespace catalog
