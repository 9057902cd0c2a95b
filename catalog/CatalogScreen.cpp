/*
 * Runs one catalogue screen, books or periodicals as the profile chooses, around the data control
 * Data1. The constructor builds the profile's layout, sets up the grid and views, and ties each
 * button and Enter in a criterion input to its action. A search first resets Data1 to the whole
 * table, then checks the ticked criteria and reruns Data1 with the built statement. It then hands
 * the conditions and filter to ShownSelection, which the list tools and the list print read.
 * Loading and leaving the screen also load and unload the location-code screen.
 */
#include "CatalogScreen.h"

#include "DataControl.h"
#include "DataControls.h"
#include "DataGrid.h"
#include "Faults.h"
#include "Installation.h"
#include "LookupCombo.h"
#include "MessageBox.h"
#include "QueryBuilder.h"
#include "ReportControl.h"
#include "ResultListTools.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "ShownSelection.h"
#include "TableDescriptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace catalog {
namespace {
WindowSpec windowOf(const CatalogProfile& p)
{
    // A fixed-size window with only a close button, placed top left and titled with the profile's
    // caption.
    return {p.caption, 11910, 9120, FrameStyle::FixedSingle, TitleButtons::CloseOnly, 0x00FF8080,
            Placement::TopLeft};
}

void setChecked(QWidget* w, bool on)
{
    // Does nothing for a widget that is not a QCheckBox, null included, since qobject_cast then
    // yields null.
    if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(on);
}
}  // namespace

CatalogScreen::CatalogScreen(const CatalogProfile& profile)
    : Screen(profile.screen, windowOf(profile)), profile_(profile)
{
    // Every control lookup below needs the layout built first; Data1, the grid and the buttons all
    // come from the profile's layout.
    buildControls(profile.layout, data::makeControl);
    auto* grid = control<data::DataGrid>("DBGrid1");
    grid->setColumns(profile.gridColumns);
    grid->setSettings(profile.gridSettings);
    // Views are bound only once every control of the layout exists.
    data::bindViews(profile.layout, controls());
    selection_ = control<data::DataControl>("Data1");
    reportControl_ = new reports::ReportControl(data::databasePath(), profile.reportTitle, this);
    reportControl_->setObjectName("CrystalReport1");
    // ShownSelection reads Data1, so Data1 must be found before it is made; ResultListTools in
    // turn needs shown_ and the grid, and its callback returns to the list panel.
    shown_ = new ShownSelection(profile, selection_, this);
    listTools_ = new ResultListTools(profile, this, grid, shown_, [this] { showList(); });
    // The counter is refreshed both when the shown list changes and when Data1 moves to another
    // record.
    connect(shown_, &ShownSelection::shown, this, &CatalogScreen::showPosition);

    connect(selection_, &data::DataControl::repositioned, this, &CatalogScreen::showPosition);
    // On the criteria panel, Command3 clears, Command4 searches and Command2 returns to the menu.
    onClick(control("Command1"), [this] { printSelection(); });
    onClick(control("Command2"), [this] { returnToMenu(); });
    onClick(control("Command3"), [this] { clearCriteria(); });
    onClick(control("Command4"), [this] { search(); });
    onClick(control("Command5"), [this] { showSheet(); });
    onClick(control("Command6"), [this] { showCriteria(); });
    onClick(control("Command7"), [this] { showList(); });
    onClick(control("Command8"), [this] { showLocationCodes(); });
    onClick(control("Command9"), [this] { printRecord(); });
    // "Realizar consulta" is the criteria panel's default button: Enter in any criterion runs it.
    control<QPushButton>("Command4")->setDefault(true);
    // Each criterion input, whether text box or lookup combo, runs the search on Enter.
    for (const CriterionRow& row : profile.criteria)
        onEnter(control(row.input), [this] { search(); });
    // Closed through its title bar, the screen takes its location-code window with it.
    connect(this, &Screen::closeRequested, this, [] { unloadScreen(screens::kLocationCodes); });
}

std::unique_ptr<Screen> CatalogScreen::create(const CatalogProfile& profile)
{
    // The screen and its data controls are built first, then handed with the caption to
    // withDataOpen, whose result is returned.
    return data::withDataOpen(std::unique_ptr<Screen>(new CatalogScreen(profile)), profile.caption);
}

void CatalogScreen::load()
{
    placeTopLeft();
    showPanel(Panel::Criteria);
    // No conditions and an empty filter, the same call a search with nothing ticked makes.
    shown_->startFrom({}, QString());
    // Loaded together with this screen; returnToMenu and the title-bar close both unload it.
    loadScreen(screens::kLocationCodes);
}

void CatalogScreen::showPanel(Panel shown)
{
    // Every move writes all three, in this order.
    control("Frame1")->setVisible(shown == Panel::Criteria);
    control("Frame2")->setVisible(shown == Panel::List);
    control("Frame3")->setVisible(shown == Panel::Sheet);
}

void CatalogScreen::showPosition()
{
    // Data1's position counts from zero and is shown from one, so the first record reads 1 beside
    // the record count.
    control<QLabel>("Label2")->setText(QString::number(selection_->absolutePosition() + 1));
    control<QLabel>("Label4")->setText(QString::number(selection_->recordCount()));
}

QString CatalogScreen::criterionText(const CriterionRow& row) const
{
    // A QLineEdit or LookupCombo gives its text; any other widget, or none, gives an empty value.
    QWidget* input = control(row.input);
    if (auto* box = qobject_cast<QLineEdit*>(input))
        return box->text();
    if (auto* combo = qobject_cast<data::LookupCombo*>(input))
        return combo->text();
    return {};
}

std::vector<CriterionInput> CatalogScreen::criteriaInputs() const
{
    std::vector<CriterionInput> inputs;
    for (const CriterionRow& row : profile_.criteria) {
        const auto* check = control<QCheckBox>(row.checkBox);
        // A missing check box counts as unticked; entries stay one per row in profile order, as
        // searchConditions requires.
        inputs.push_back({check && check->isChecked(), criterionText(row)});
    }
    return inputs;
}

bool CatalogScreen::refreshSelection(const data::DataControl::Shown& before)
{
    // True only when Data1 read its record source; on false the caller abandons the search.
    const core::Result<void> refreshed = selection_->refresh();
    if (refreshed)
        return true;
    // A search the reader cancelled leaves Data1 showing what it showed before it began.
    if (jet::faultOf(refreshed.error()) == jet::Fault::Cancelled) {
        selection_->showAgain(before);
        return false;
    }
    // The reader is told, and keeps the criteria panel as it was.
    const bool refused = jet::faultOf(refreshed.error()) == jet::Fault::RefusedStatement;
    // A refused statement shows the engine's own message; any other fault names the database and
    // record source that could not be read.
    showMessage(this, {refused ? refreshed.error().message
                               : data::cannotRead(selection_->databaseName(), selection_->recordSource(), refreshed.error()),
                       refused ? QStringLiteral("Consulta no válida") : QStringLiteral("Error al leer el catálogo"),
                       MessageIcon::Warning});
    return false;
}

void CatalogScreen::search()
{
    // Taken before any change, so that a cancelled refresh can put Data1 back.
    const data::DataControl::Shown before = selection_->shown();
    // First Data1 goes back to the whole table in the profile's order; if even that cannot be
    // read, the search stops before any criterion is checked.
    selection_->setRecordSource(profile_.statementHead + profile_.statementTail);
    if (!refreshSelection(before))
        return;
    const std::vector<CriterionInput> inputs = criteriaInputs();
    // An invalid criterion leaves Data1 on the whole table from the step above.
    if (const core::Result<void> checked = checkCriteria(profile_, inputs); !checked) {
        showMessage(this, {checked.error().message, QStringLiteral("Criterio no válido"), MessageIcon::Warning});
        return;
    }
    // With only Título ticked on books and historia typed, the statement selects Libros where
    // Libros.Título like '*historia*', ordered by Libros.IdFicha.
    const Query query = buildQuery(profile_, inputs);
    selection_->setRecordSource(query.statement);
    if (!refreshSelection(before))
        return;
    // Stored only after the filtered read succeeded, so a failed search keeps the previous filter.
    lastSearchFilter_ = query.filter;
    shown_->startFrom(searchConditions(profile_, inputs), lastSearchFilter_);
    // The list tools restart only after shown_ holds the new conditions.
    listTools_->startOver();
    // An empty result stays on the criteria panel with a message; otherwise the list panel opens.
    if (selection_->recordCount() < 1) {
        showMessage(this, {QStringLiteral("No existen fichas para esta selección"),
                           QStringLiteral("Selección sin fichas"), MessageIcon::None});
    } else {
        showList();
    }
}

void CatalogScreen::clearCriteria()
{
    // All boxes are unticked first, then every text box and lookup combo is emptied; any other
    // input kind is left as it is.
    for (const CriterionRow& row : profile_.criteria)
        setChecked(control(row.checkBox), false);
    for (const CriterionRow& row : profile_.criteria) {
        QWidget* input = control(row.input);
        if (auto* box = qobject_cast<QLineEdit*>(input))
            box->setText(QString());
        else if (auto* combo = qobject_cast<data::LookupCombo*>(input))
            combo->setText(QString());
    }
}

void CatalogScreen::returnToMenu()
{
    // If the menu cannot be shown, this screen and the location codes stay loaded.
    if (!showScreen(screens::kMenu))
        return;
    unloadScreen(profile_.screen);
    unloadScreen(screens::kLocationCodes);
}

void CatalogScreen::showSheet()
{
    showPanel(Panel::Sheet);
}

void CatalogScreen::showCriteria()
{
    showPanel(Panel::Criteria);
}

void CatalogScreen::showList()
{
    showPanel(Panel::List);
}

void CatalogScreen::showLocationCodes()
{
    showScreen(screens::kLocationCodes);
}

void CatalogScreen::printSelection()
{
    // The print reads the catalogue as the screen shows it, even if the file changed since.
    reportControl_->setShownTable(selection_->recordSet().sharedTable());
    reportControl_->setReportFile(data::installedFile(profile_.listReport));
    // The last search's filter, with the words of "Buscar en todo" and the order of the grid.
    reportControl_->setSelectionFormula(shown_->reportFilter());
    reportControl_->setSortFields(shown_->reportSortFields());
    reportControl_->run();
}

void CatalogScreen::printRecord()
{
    reportControl_->setShownTable(selection_->recordSet().sharedTable());
    reportControl_->setReportFile(data::installedFile(profile_.recordReport));
    // IdFicha of Data1's current record is appended to the profile's prefix: record 42 on books
    // gives {Libros.IdFicha}=42.
    const QVariant id = selection_->fieldValue(QStringLiteral("IdFicha"));
    reportControl_->setSelectionFormula(profile_.recordFilterPrefix + id.toString());
    // The same report control serves the list print, which sets sort fields, so they are cleared
    // for the single record.
    reportControl_->setSortFields({});
    reportControl_->run();
}

}  // namespace catalog
