/*
 * Builds the data grid from a caption label over a GridView, whose model is a RecordSetModel and
 * whose vertical header is a RecordSelector. bind connects the data control's signals so
 * showRecordSet refills the model and showCurrent moves the current cell. Moves by the reader come
 * back through rowChosen to the data control, which then calls showCurrent again. following_ is
 * raised while the grid updates itself, so the signals its own changes raise are not taken as the
 * reader's choices.
 */
#include "DataGrid.h"

#include <QAbstractButton>

#include "DataControl.h"
#include "GridView.h"
#include "RecordSelector.h"
#include "RecordSetModel.h"
#include "Twips.h"
#include "Waiting.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProxyStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace data {
namespace {

// Dark grey lines between the rows and columns of the grid.
class GridLineStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == QStyle::SH_Table_GridLineColor)
            return int(qRgb(0x80, 0x80, 0x80));
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QFrame(parent),
      model_(new RecordSetModel(this)),
      view_(new GridView(this)),
      selector_(new RecordSelector(view_)),
      caption_(new QLabel(this))
{
    setFrameShape(QFrame::NoFrame);
    // A widget does not own the style set on it, so parenting it to the grid deletes it with the
    // grid.
    auto* lines = new GridLineStyle;
    lines->setParent(this);
    // Only this grid's view gets the grey lines; other widgets keep their style.
    view_->setStyle(lines);
    view_->setVerticalHeader(selector_);
    view_->setModel(model_);
    view_->horizontalHeader()->setSectionsClickable(false);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setStretchLastSection(false);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view_->horizontalHeader()->setAccessibleName(QStringLiteral("Encabezados de las columnas"));
    selector_->setAccessibleName(QStringLiteral("Selector de la ficha actual"));
    // The corner of a read-only grid selects nothing.
    view_->setCornerButtonEnabled(false);
    if (auto* corner = view_->findChild<QAbstractButton*>())
        corner->setAccessibleName(QStringLiteral("Esquina de la cuadrícula"));

    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::Panel);
    caption_->setFrameShadow(QFrame::Raised);
    caption_->setAutoFillBackground(true);
    caption_->setBackgroundRole(QPalette::Button);
    caption_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption_);
    layout->addWidget(view_, 1);

    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(view_);

    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    rowChosen(current.row());
            });
    connect(selector_, &QHeaderView::sectionClicked, this, &DataGrid::rowChosen);
    // Applies the default settings so the palette, fonts and sizes are set even when no settings
    // are ever given.
    setSettings(settings_);
}

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    model_->setColumns(std::move(columns));
    applyColumnWidths();
    // The current cell is shown again after the columns change.
    showCurrent(dataControl_ ? dataControl_->absolutePosition() : -1);
}

void DataGrid::setSettings(const GridSettings& settings)
{
    settings_ = settings;
    caption_->setText(settings.caption);
    caption_->setVisible(!settings.caption.isEmpty());
    // A grid without a caption still gets a name for screen readers from the settings.
    const QString name = settings.caption.isEmpty() ? settings.accessibleName : settings.caption;
    setAccessibleName(name);
    view_->setAccessibleName(name);
    view_->setAllowArrows(settings.allowArrows);
    QPalette p = view_->palette();
    p.setColor(QPalette::Text, forms::colour(settings.cellColour));
    p.setColor(QPalette::Base, forms::colour(settings.background));
    view_->setPalette(p);
    applyFonts();
}

void DataGrid::applyFonts()
{
    const QFont cells = forms::msSansSerif(settings_.cellFontSize, true);
    const QFont headers = forms::msSansSerif(settings_.headerFontSize, true);
    view_->setFont(cells);
    view_->horizontalHeader()->setFont(headers);
    // The header is the font's height plus 6 pixels; for a 13-pixel font, 19 pixels, and the rows
    // below are 13 plus 3, so 16.
    view_->horizontalHeader()->setFixedHeight(QFontMetrics(headers).height() + 6);
    caption_->setFont(headers);
    caption_->setFixedHeight(QFontMetrics(headers).height() + 6);
    selector_->setDefaultSectionSize(QFontMetrics(cells).height() + 3);
    // Widths depend on nothing in the fonts, but are set again along with the sizes.
    applyColumnWidths();
}

void DataGrid::applyColumnWidths()
{
    const auto& columns = model_->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        view_->setColumnWidth(int(i), forms::pixels(columns[i].widthTwips));
}

void DataGrid::bind(DataControl* dataControl)
{
    // Drops every connection from the old control to this grid, so two sets never feed one grid.
    if (dataControl_)
        disconnect(dataControl_, nullptr, this, nullptr);
    dataControl_ = dataControl;
    // A null control leaves the grid unbound, still showing the last set it held.
    if (!dataControl)
        return;
    connect(dataControl, &DataControl::recordSetChanged, this, &DataGrid::showRecordSet);
    connect(dataControl, &DataControl::currentChanged, this, &DataGrid::showCurrent);
    showRecordSet();
    showCurrent(dataControl->absolutePosition());
}

void DataGrid::showRecordSet()
{
    following_ = true;
    model_->setRecordSet(dataControl_->recordSet());
    // Refilling the model can reset the header's sections, so the column widths are set again.
    applyColumnWidths();
    following_ = false;
}

void DataGrid::showCurrent(int position)
{
    following_ = true;
    // The current cell moves without selecting: rows are selected only through their selectors.
    if (position < 0 || position >= model_->rowCount()) {
        // NoUpdate moves the current cell without changing the rows selected through the
        // selectors.
        view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        selector_->setCurrentRow(-1);
    } else {
        // Keeps the column the reader was in and moves only the row; with no current cell, the
        // first column is used.
        const int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
        const QModelIndex index = model_->index(position, column);
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        view_->scrollTo(index);
        selector_->setCurrentRow(position);
    }
    following_ = false;
}

void DataGrid::rowChosen(int row)
{
    // Changes the grid makes while following raise currentRowChanged too; they must not move the
    // data control back.
    if (following_ || !dataControl_)
        return;
    // While a handler waits, a row chosen past the events the wait drops (an accessibility
    // action) moves nothing: the grid goes back to the current record.
    if (row != dataControl_->absolutePosition() && !forms::isWaiting())
        dataControl_->moveTo(row);
    else
        showCurrent(dataControl_->absolutePosition());  // a click on the current row's selector keeps the current cell
}

std::vector<int> DataGrid::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model reports rows in the order they were selected, so they are sorted for
    // callers.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::addCaptionTool(QWidget* tool)
{
    auto* bar = qobject_cast<QHBoxLayout*>(caption_->layout());
    if (!bar) {
        // Made on the first tool only; the leading stretch pushes every tool to the right end.
        bar = new QHBoxLayout(caption_);
        bar->setContentsMargins(2, 1, 2, 1);
        bar->addStretch(1);
    }
    tool->setParent(caption_);
    bar->addWidget(tool);
    // A later setSettings with an empty caption hides the bar again, tools and all.
    caption_->show();
}

void DataGrid::enableSorting()
{
    QHeaderView* headings = view_->horizontalHeader();
    headings->setSectionsClickable(true);
    headings->setSortIndicatorShown(true);
    // Column -1 shows no arrow until the screen reports an order.
    headings->setSortIndicator(-1, Qt::AscendingOrder);
    headings->setAccessibleDescription(QStringLiteral("Pulse un encabezado para ordenar la lista por esa columna; "
                                                      "otra vez, en orden inverso"));
    // The header flips the direction on a second click of the same heading and emits this signal.
    connect(headings, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        if (!following_)
            emit sortRequested(column, order);
    });
}

void DataGrid::showSortOrder(int column, Qt::SortOrder order)
{
    // Setting the indicator emits sortIndicatorChanged again; following_ keeps that from being
    // asked as a new order.
    following_ = true;
    view_->horizontalHeader()->setSortIndicator(column, order);
    model_->setSortOrder(column, order);
    following_ = false;
}

int DataGrid::currentRow() const
{
    const QModelIndex index = view_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

}  // namespace data
