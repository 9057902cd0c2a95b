#include "ResultListTools.h"

#include "DataGrid.h"
#include "GridView.h"
#include "ListExport.h"
#include "MessageBox.h"
#include "RecordSetModel.h"
#include "RecordsText.h"
#include "ReportProgress.h"
#include "SaveDialogFolder.h"
#include "ShownSelection.h"
#include "Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>

#include <optional>

namespace catalog {
namespace {
// Serves as both placeholder and accessible name, so a screen reader announces the box as it reads
// on screen.
const QString kSearchName = QStringLiteral("Buscar en todo");
const QString kExportTitle = QStringLiteral("Exportar la lista");
}

ResultListTools::ResultListTools(const CatalogProfile& profile, QWidget* screen, data::DataGrid* grid,
                                 ShownSelection* shown, std::function<void()> showList)
    : QObject(screen), profile_(profile), screen_(screen), grid_(grid), shown_(shown), showList_(std::move(showList)),
      box_(new QLineEdit)
{
    // The object name lets the box be found with findChild.
    box_->setObjectName(QStringLiteral("BuscarEnTodo"));
    box_->setPlaceholderText(kSearchName);
    box_->setAccessibleName(kSearchName);
    box_->setAccessibleDescription(QStringLiteral("Deja en la lista las fichas que contienen todas las palabras "
                                                  "escritas, en cualquier campo"));
    box_->setClearButtonEnabled(true);
    // Same font as the caption bar, so the box matches the bar it sits in.
    box_->setFont(grid->captionBar()->font());
    box_->setFixedWidth(220);
    // The taller of the bar's height less 2 and the text height plus 2; for example a 24-high bar
    // and 16-high text give max(22, 18) = 22, while a 16-high bar with the same text gives 18.
    box_->setFixedHeight(std::max(grid->captionBar()->height() - 2, box_->fontMetrics().height() + 2));
    grid->addCaptionTool(box_);
    // Tab moves from the grid straight to the box.
    QWidget::setTabOrder(grid, box_);
    // While another handler waits, what reaches the box or the headings past the events the wait
    // drops (an accessibility action, voice control) is held until the wait is over (the text)
    // or undone (a sort).
    connect(box_, &QLineEdit::textChanged, this, [this] {
        // The call is put off while a wait runs; the QPointer drops it if the tools have been
        // destroyed by then, instead of calling into a deleted object.
        forms::whenNotWaiting([tools = QPointer<ResultListTools>(this)] {
            if (tools)
                tools->searchEverywhere();
        });
    });
    // Lets eventFilter see the box's focus events.
    box_->installEventFilter(this);

    grid->enableSorting();
    connect(grid, &data::DataGrid::sortRequested, this, [this](int column, Qt::SortOrder order) {
        // During a wait the click is not honoured: the headings go back to the order
        // ShownSelection holds, which undoes the arrow the click drew.
        if (forms::isWaiting())
            showSortChosen();
        else
            sortBy(column, order);
    });

    // A Find shortcut on the whole screen, so Ctrl+F reaches the box from any control; Ctrl+E
    // below fires only while focus is in the grid or its children.
    auto* find = new QShortcut(QKeySequence::Find, screen);
    connect(find, &QShortcut::activated, this, &ResultListTools::focusSearchBox);
    // The grid view's copy request (Ctrl+C) copies rows through copyRows.
    connect(grid->view(), &data::GridView::copyRequested, this, &ResultListTools::copyRows);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), grid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &ResultListTools::exportList);
    // A custom menu policy makes the view emit customContextMenuRequested instead of showing a
    // default menu.
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this, &ResultListTools::showContextMenu);
}

bool ResultListTools::eventFilter(QObject* watched, QEvent* event)
{
    // Focus entering the box starts preparing the search; the event is still passed on to the base
    // filter, not swallowed.
    if (watched == box_ && event->type() == QEvent::FocusIn)
        shown_->prepareSearch();
    return QObject::eventFilter(watched, event);
}

void ResultListTools::startOver()
{
    // With signals blocked, clearing the text emits no textChanged, so no new narrowing query
    // starts.
    const QSignalBlocker quiet(box_);
    box_->clear();
    // Column -1 takes the sort arrow off every heading.
    grid_->showSortOrder(-1, Qt::AscendingOrder);
}

void ResultListTools::searchEverywhere()
{
    shown_->setWords(box_->text());
}

void ResultListTools::sortBy(int column, Qt::SortOrder order)
{
    const auto& columns = grid_->model()->columns();
    // A column out of range, or one whose field the shown table lacks, is refused and the headings
    // are redrawn with the order in effect.
    if (column < 0 || column >= int(columns.size()) || !shown_->canSortBy(columns[std::size_t(column)].field)) {
        showSortChosen();  // a column whose field the table lacks has nothing to sort by
        return;
    }
    // The heading shows the new order before setSort starts the query that applies it.
    grid_->showSortOrder(column, order);
    shown_->setSort(SortChoice{columns[std::size_t(column)].field, order == Qt::DescendingOrder});
}

void ResultListTools::copyRows()
{
    // With no rows selected the current row is copied; with neither, nothing is.
    std::vector<int> rows = grid_->selectedRows();
    if (rows.empty() && grid_->currentRow() >= 0)
        rows.push_back(grid_->currentRow());
    if (rows.empty())
        return;
    const data::ClipboardText text = data::gridRowsText(*grid_->model(), rows);
    // The clipboard takes ownership of the QMimeData, so it is not deleted here; the same rows go
    // on it as plain text and as HTML.
    auto* mime = new QMimeData;
    mime->setText(text.plain);
    mime->setHtml(text.html);
    QApplication::clipboard()->setMimeData(mime);
}

void ResultListTools::exportList()
{
    // Opens at the remembered save folder, proposing the table's name with a .csv suffix;
    // setDefaultSuffix adds .csv when the reader types a name without one.
    QFileDialog dialog(screen_, kExportTitle, forms::saveDialogFolder(), QStringLiteral("Valores separados por comas (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(profile_.table + QStringLiteral(".csv"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Exportar"));
    // The result is not needed here: exportTo has already shown any message.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        exportTo(dialog.selectedFiles().first());
}

bool ResultListTools::exportTo(const QString& path)
{
    // The record set and separator are taken once, before the progress window opens; the separator
    // follows the system locale.
    const jet::RecordSet set = grid_->model()->recordSet();
    const QChar separator = data::csvSeparator(QLocale::system());
    reports::WorkMonitor monitor;
    // Stays empty until the work lambda runs; the lines after it assume runWithProgress has run
    // the lambda before it returns.
    std::optional<core::Result<bool>> exported;
    reports::runWithProgress(screen_, {kExportTitle, QString(), QStringLiteral("Exportando la ficha %1 de %2…")}, monitor,
                             [&] { exported = exportCsv(set, separator, path, monitor); });
    // An error shows its message and gives false; a false value (cancelled) gives false with no
    // message and leaves the save folder as it was; only true remembers the folder.
    if (!exported->has_value()) {
        forms::showMessage(screen_, {exported->error().message, kExportTitle, forms::MessageIcon::Warning});
        return false;
    }
    if (exported->value())
        forms::rememberSaveFolder(path);
    return exported->value();
}

void ResultListTools::showSortChosen()
{
    const std::optional<SortChoice>& sort = shown_->sort();
    const auto& columns = grid_->model()->columns();
    // The loop only runs when a sort is chosen; no sort, or a sort field matching no column,
    // clears the arrow.
    for (std::size_t column = 0; sort && column < columns.size(); ++column) {
        if (columns[column].field == sort->field) {
            grid_->showSortOrder(int(column), sort->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
    }
    grid_->showSortOrder(-1, Qt::AscendingOrder);
}

void ResultListTools::focusSearchBox()
{
    // When the box is hidden because the list panel is not in front, the panel is brought forward
    // first so the box can take focus.
    if (!box_->isVisibleTo(screen_))
        showList_();
    box_->setFocus(Qt::ShortcutFocusReason);
    // Selecting all the text makes the next keystroke replace the old search.
    box_->selectAll();
}

void ResultListTools::showContextMenu(const QPoint& at)
{
    QMenu menu(grid_);
    menu.setAccessibleName(QStringLiteral("Lista de fichas"));
    // The sort entries use the current cell's column; with no current cell (column -1) the menu
    // offers only copy and export.
    const int column = grid_->view()->currentIndex().isValid() ? grid_->view()->currentIndex().column() : -1;
    if (column >= 0) {
        const QString heading = grid_->model()->headerData(column, Qt::Horizontal).toString();
        menu.addAction(QStringLiteral("Ordenar por «%1», de menor a mayor").arg(heading), this,
                       [this, column] { sortBy(column, Qt::AscendingOrder); });
        menu.addAction(QStringLiteral("Ordenar por «%1», de mayor a menor").arg(heading), this,
                       [this, column] { sortBy(column, Qt::DescendingOrder); });
        menu.addSeparator();
    }
    menu.addAction(QStringLiteral("Copiar"), QKeySequence::Copy, this, &ResultListTools::copyRows);
    menu.addAction(QStringLiteral("Exportar…"), QKeySequence(Qt::CTRL | Qt::Key_E), this, &ResultListTools::exportList);
    // The request gives a point in the view's viewport, so it is mapped from there to screen
    // coordinates; exec blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(grid_->view()->viewport()->mapToGlobal(at));
}

}  // namespace catalog
