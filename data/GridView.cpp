/*
 * Sets up the read-only table view inside a data grid and filters its keys and selection. Copy
 * keys go to copyRequested; arrow keys stop here when the grid disallows them; selectionCommand
 * lets only code-driven selection, such as that of the record selectors, select rows.
 */
#include "GridView.h"

#include <QKeyEvent>

namespace data {

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab and Shift+Tab then move focus out of the grid instead of between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // Checked before the arrows so the platform's copy keys never reach the view's own copy.
    if (event == QKeySequence::Copy) {
        emit copyRequested();  // rather than the view's own copy of the current cell
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!allowArrows_) {
            // Ignored keys go on to the parent widget instead of moving the current cell.
            event->ignore();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags GridView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // The record selectors select without an event of the view's own.
    if (!event)
        return QTableView::selectionCommand(index, event);
    // A press in a cell clears the row selection; keys and drags move the current cell without
    // selecting.
    return event->type() == QEvent::MouseButtonPress ? QItemSelectionModel::Clear : QItemSelectionModel::NoUpdate;
}

}  // namespace data
