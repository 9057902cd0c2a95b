/*
 * Builds the cover window from a fixed table of three labels, two buttons and one picture, then
 * wires the buttons. The first button unloads the cover and shows the menu; the second shows the
 * credits and leaves the cover loaded. The built-in pictures are registered before the controls
 * are built, because Image1 loads a resource path. On each load the window is put in the top left
 * corner.
 */
#include "CoverScreen.h"

#include "Assets.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"

using namespace forms;

namespace screens {
namespace {
const WindowSpec kWindow{"Biblioteca personal de Orvendel", 11715, 9120, FrameStyle::FixedSingle,
                         TitleButtons::CloseOnly, 0x00FFC0C0, Placement::TopLeft};

Layout controlTable()
{
    return {
        label("Label1", "Inventario de la biblioteca personal de").at(360, 120).size(7575, 495)
            .font(18, kBold).fore(kNavy).tab(0),
        label("Label2", "Orvendel").at(6240, 600).size(5295, 615)
            .font(24, kBold).fore(0x00FF8080).align(Align::Right).tab(1),
        label("Label3", "por Marvessa").at(6840, 8280).size(4695, 495)
            .font(18, kBold).fore(kNavy).align(Align::Right).tab(2),
        button("Command1", "Ir al menú").at(480, 8280).size(1455, 495).font(9.75, kBold).tab(3),
        button("Command2", "Créditos").at(2160, 8280).size(1335, 495).font(9.75, kBold).tab(4),
        picture("Image1", ":/pictures/portada.jpg").at(0, 1320).size(11715, 6495)
            .named("Estantes de la biblioteca"),
    };
}
}  // namespace

CoverScreen::CoverScreen() : Screen(kCover, kWindow)
{
    registerScreenPictures();
    buildControls(controlTable());
    onClick(control("Command1"), [this] { goToMenu(); });
    onClick(control("Command2"), [this] { showCredits(); });
}

void CoverScreen::load()
{
    placeTopLeft();
}

void CoverScreen::goToMenu()
{
    // The cover is unloaded first and the menu shown after; showCredits, by contrast, keeps the
    // cover loaded under the credits.
    unloadScreen(kCover);
    showScreen(kMenu);
}

void CoverScreen::showCredits()
{
    showScreen(kCredits);
}

}  // namespace screens
