/*
 * Builds the location-code window: a frame holding a grid, the data control that feeds it from
 * table Siglas, and a close button. The grid is given two fixed columns, Sigla at 1860 twips and
 * Nombre largo at 4995, with arrow keys turned off, and only then bound to its data control.
 * create opens the data together with the new screen and may hand back null. The button unloads
 * the screen.
 */
#include "LocationCodesScreen.h"

#include "DataControls.h"
#include "DataGrid.h"
#include "MessageBox.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"

using namespace forms;

namespace screens {
namespace {
const WindowSpec kWindow{"VELK - Ubicación actual", 7575, 3480, FrameStyle::FixedSingle,
                         TitleButtons::CloseOnly, 0x00FF8080, Placement::SystemDefault};

Layout controlTable()
{
    return {
        frame("Frame1").at(120, 120).size(7335, 3135).back(0x00FFC0C0).tab(0),
        grid("DBGrid1", "Data1").in("Frame1").at(120, 240).size(7095, 2055).tab(1),
        dataControl("Data1", "Siglas").in("Frame1").at(120, 2400).size(1200, 615),
        button("Command1", "Cerrar").in("Frame1").at(5760, 2520).size(1455, 495).font(9.75, kBold).tab(2),
    };
}

void setUpGrid(data::DataGrid* grid)
{
    data::GridSettings settings;
    settings.headerFontSize = 8.25;
    settings.cellFontSize = 8.25;
    settings.cellColour = 0x00C00000;
    settings.background = 0x80000005;
    settings.allowArrows = false;
    settings.accessibleName = QStringLiteral("Códigos de ubicación");
    grid->setSettings(settings);
    grid->setColumns({{"Sigla", "Sigla", {}, 1860}, {"Nombre largo", "Nombre largo", {}, 4995}});
}
}  // namespace

LocationCodesScreen::LocationCodesScreen() : Screen(kLocationCodes, kWindow)
{
    const Layout layout = controlTable();
    // data::makeControl builds the grid and data-control specs; the same kept table is then passed
    // to bindViews, and DBGrid1's spec is the one that names Data1.
    buildControls(layout, &data::makeControl);
    setUpGrid(control<data::DataGrid>("DBGrid1"));
    data::bindViews(layout, controls());
    onClick(control("Command1"), [this] { closeWindow(); });
}

std::unique_ptr<Screen> LocationCodesScreen::create()
{
    return data::withDataOpen(std::make_unique<LocationCodesScreen>(), QStringLiteral("VELK"));
}

void LocationCodesScreen::closeWindow()
{
    unloadScreen(kLocationCodes);
}

}  // namespace screens
