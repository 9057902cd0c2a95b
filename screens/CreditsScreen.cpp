/*
 * Builds the credits window from a table of four labels and one button: a sizable window, centred,
 * with no title-bar buttons. The only handler makes the button unload the credits screen, so the
 * credits close without touching whatever screen opened them.
 */
#include "CreditsScreen.h"

#include "ScreenNames.h"
#include "ScreenRegistry.h"

using namespace forms;

namespace screens {
namespace {
const WindowSpec kWindow{"VELK - Créditos", 4680, 3090, FrameStyle::Sizable, TitleButtons::None,
                         0x00FFC0C0, Placement::Centred};

Layout controlTable()
{
    return {
        button("Command1", "Cerrar").at(3120, 2400).size(1335, 495).font(8.25, kBold).tab(0),
        label("Label1", "Marvessa").at(240, 120).size(3855, 375).font(9.75, kBold).tab(1),
        label("Label2", "Creación y captura de la base de datos").at(1320, 600).size(3015, 615)
            .font(9.75, kBold).fore(kNavy).tab(2),
        label("Label3", "Tolbrand").at(240, 1200).size(3855, 375).font(9.75, kBold).tab(3),
        label("Label4", "Adecuación de tablas y programación de la interfaz").at(1320, 1680)
            .size(3015, 615).font(9.75, kBold).fore(kNavy).tab(4),
    };
}
}  // namespace

CreditsScreen::CreditsScreen() : Screen(kCredits, kWindow)
{
    buildControls(controlTable());
    onClick(control("Command1"), [this] { closeCredits(); });
}

void CreditsScreen::closeCredits()
{
    unloadScreen(kCredits);
}

}  // namespace screens
