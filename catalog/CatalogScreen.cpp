#include "CatalogScreen.h"

#include "DataControl.h"
#include "DataControls.h"
#include "DataGrid.h"
#include "Installation.h"
#include "LookupCombo.h"
#include "MessageBox.h"
#include "QueryBuilder.h"
#include "ReportControl.h"
#include "ScreenRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace forms;

namespace catalog {
namespace {
WindowSpec windowOf(const CatalogProfile& p)
{
    return {p.caption, 11910, 9120, FrameStyle::FixedSingle, TitleButtons::CloseOnly, 0x00FF8080,
            Placement::TopLeft};
}

void setChecked(QWidget* w, bool on)
{
    if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(on);
}
}  // namespace

CatalogScreen::CatalogScreen(const CatalogProfile& profile)
    : Screen(profile.screen, windowOf(profile)), profile_(profile)
{
    buildControls(profile.layout, data::makeControl);
    auto* grid = control<data::DataGrid>("DBGrid1");
    grid->setColumns(profile.gridColumns);
    grid->setSettings(profile.gridSettings);
    data::bindViews(profile.layout, controls());
    Data1 = control<data::DataControl>("Data1");
    CrystalReport1 = new reports::ReportControl(data::databasePath(), profile.reportTitle, this);
    CrystalReport1->setObjectName("CrystalReport1");

    connect(Data1, &data::DataControl::Reposition, this, &CatalogScreen::Data1_Reposition);
    onClick(control("Command1"), [this] { Command1_Click(); });
    onClick(control("Command2"), [this] { Command2_Click(); });
    onClick(control("Command3"), [this] { Command3_Click(); });
    onClick(control("Command4"), [this] { Command4_Click(); });
    onClick(control("Command5"), [this] { Command5_Click(); });
    onClick(control("Command6"), [this] { Command6_Click(); });
    onClick(control("Command7"), [this] { Command7_Click(); });
    onClick(control("Command8"), [this] { Command8_Click(); });
    onClick(control("Command9"), [this] { Command9_Click(); });
    // Closed through its title bar, the screen takes its location-code window with it.
    connect(this, &Screen::closeRequested, this, [] { Unload("Ubica_Frm"); });
}

Screen* CatalogScreen::create(const CatalogProfile& profile)
{
    auto* screen = new CatalogScreen(profile);
    QString error;
    if (!data::openAll(screen->controls(), &error)) {
        delete screen;
        showMessage(nullptr, {error, profile.caption, MessageIcon::Critical});
        return nullptr;
    }
    return screen;
}

void CatalogScreen::Form_Load()
{
    placeTopLeft();
    setPanels(true, false, false);
    Load("Ubica_Frm");
}

void CatalogScreen::setPanels(bool criteria, bool list, bool sheet)
{
    control("Frame1")->setVisible(criteria);
    control("Frame2")->setVisible(list);
    control("Frame3")->setVisible(sheet);
}

void CatalogScreen::Data1_Reposition()
{
    control<QLabel>("Label2")->setText(QString::number(Data1->absolutePosition() + 1));
    control<QLabel>("Label4")->setText(QString::number(Data1->recordCount()));
}

QString CatalogScreen::criterionText(const CriterionRow& row) const
{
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
        inputs.push_back({check && check->isChecked(), criterionText(row)});
    }
    return inputs;
}

bool CatalogScreen::refreshData1()
{
    QString error;
    if (Data1->refresh(&error))
        return true;
    // A statement the engine refuses: the reader is told and keeps the criteria panel as it was.
    showMessage(this, {error, QStringLiteral("Consulta no válida"), MessageIcon::Warning});
    setCursor(Qt::ArrowCursor);
    return false;
}

void CatalogScreen::Command4_Click()
{
    Data1->setRecordSource(profile_.statementHead + profile_.statementTail);
    if (!refreshData1())
        return;
    const Query query = buildQuery(profile_, criteriaInputs());
    Data1->setRecordSource(query.statement);
    if (!refreshData1())
        return;
    vfiltro_ = query.filter;
    if (Data1->recordCount() < 1) {
        showMessage(this, {QStringLiteral("No existen fichas para esta selección"),
                           QStringLiteral("Selección sin fichas"), MessageIcon::None});
    } else {
        control("Frame1")->setVisible(false);
        control("Frame2")->setVisible(true);
    }
    setCursor(Qt::ArrowCursor);
}

void CatalogScreen::Command3_Click()
{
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

void CatalogScreen::Command2_Click()
{
    if (!Show("Menu_Frm"))
        return;
    Unload(profile_.screen);
    Unload("Ubica_Frm");
}

void CatalogScreen::Command5_Click()
{
    setPanels(false, false, true);
}

void CatalogScreen::Command6_Click()
{
    setPanels(true, false, false);
}

void CatalogScreen::Command7_Click()
{
    setPanels(false, true, false);
}

void CatalogScreen::Command8_Click()
{
    Show("Ubica_Frm");
}

void CatalogScreen::Command1_Click()
{
    CrystalReport1->setProperty(3, profile_.listReportFile);
    CrystalReport1->setProperty(13, vfiltro_);
    CrystalReport1->setProperty(17, 1);
}

void CatalogScreen::Command9_Click()
{
    CrystalReport1->setProperty(3, profile_.recordReportFile);
    const QVariant id = Data1->fieldValue(QStringLiteral("IdFicha"));
    CrystalReport1->setProperty(13, profile_.recordFilterPrefix + id.toString());
    CrystalReport1->setProperty(17, 1);
}

}  // namespace catalog
