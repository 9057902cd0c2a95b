/*
 * Builds the main menu as three frames at one origin, 240,240 twips, of which one is visible at a
 * time. Frame1 holds square graphic buttons, each named for accessibility by the label beside it,
 * plus a picture and Terminar; Frame2 and Frame3 each hold a rich-text document, its title label
 * and an "Al menú" button. The document squares and the "Al menú" buttons only swap frames; the
 * catalogue squares open another screen and unload the menu only when it opened; Terminar ends the
 * program. Each load puts the window at the top left and Frame1 in front.
 */
#include "MenuScreen.h"

#include "Assets.h"
#include "Installation.h"
#include "RichTextBox.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"

using namespace forms;

namespace screens {
namespace {
const WindowSpec kWindow{"VELK - Menú", 11910, 9120, FrameStyle::FixedSingle,
                         TitleButtons::MinimizeAndClose, 0x00FF8080, Placement::TopLeft};
// Fore colour of the four labels beside the square buttons.
constexpr std::uint32_t kHighlight = 0x8000000D;

Layout controlTable()
{
    return {
        frame("Frame1").at(240, 240).size(11415, 8655).back(0x00FFC0C0).tab(0),
        frame("Frame2").at(240, 240).size(11295, 8655).back(0x00FFC0C0).tab(3).hidden(),
        frame("Frame3").at(240, 240).size(11415, 8655).back(0x00FFC0C0).tab(16).hidden(),

        label("Label1", "Catálogo").in("Frame1").at(720, 1440).size(5295, 495)
            .font(18, kBold, kUnderline).fore(kNavy).tab(1),
        graphicButton("Command1").in("Frame1").at(720, 2400).size(375, 375).back(kNavy).tab(8).namedBy("Label3"),
        label("Label3", "Libros").in("Frame1").at(1320, 2400).size(3255, 375).font(13.5, kBold).fore(kHighlight).tab(5),
        graphicButton("Command2").in("Frame1").at(720, 3240).size(375, 375).back(kNavy).tab(4).namedBy("Label4"),
        label("Label4", "Publicaciones periódicas").in("Frame1").at(1320, 3240).size(3855, 375)
            .font(13.5, kBold).fore(kHighlight).tab(6),
        label("Label2", "Características del catálogo").in("Frame1").at(720, 4080).size(5535, 495)
            .font(18, kBold, kUnderline).fore(kNavy).tab(2),
        graphicButton("Command5").in("Frame1").at(720, 4920).size(375, 375).back(kNavy).tab(10).namedBy("Label6"),
        label("Label6", "Descripción").in("Frame1").at(1440, 4920).size(3255, 375).font(13.5, kBold).fore(kHighlight).tab(12),
        graphicButton("Command4").in("Frame1").at(720, 5760).size(375, 375).back(kNavy).tab(9).namedBy("Label5"),
        label("Label5", "Reconstrucción de la biblioteca").in("Frame1").at(1440, 5760).size(4935, 375)
            .font(13.5, kBold).fore(kHighlight).tab(11),
        picture("Image1", ":/pictures/menu.jpg").in("Frame1").at(6360, 600).size(4305, 6735).border(0)
            .named("Retrato de la biblioteca"),
        button("Command3", "Terminar").in("Frame1").at(9360, 7800).size(1335, 495).font(12, kBold).tab(7),

        label("Label7", "Reconstrucción de la biblioteca").in("Frame2").at(240, 120).size(10935, 375)
            .font(13.5, kBold).fore(kNavy).align(Align::Centre).tab(15),
        richText("RichTextBox1", "Reconstruccion.rtf").in("Frame2").at(240, 600).size(10935, 7215)
            .back(0x00E0E0E0).tab(13).namedBy("Label7"),
        button("Command6", "Al menú").in("Frame2").at(9840, 8040).size(1335, 495).font(9.75, kBold).tab(14),

        label("Label8", "Descripción").in("Frame3").at(240, 120).size(10935, 495)
            .font(13.5, kBold).fore(kNavy).align(Align::Centre).tab(19),
        richText("RichTextBox2", "DescripcioBase.rtf").in("Frame3").at(240, 600).size(10935, 7215)
            .back(0x00E0E0E0).tab(18).namedBy("Label8"),
        button("Command7", "Al menú").in("Frame3").at(9840, 8040).size(1335, 495).font(9.75, kBold).tab(17),
    };
}

QWidget* makeDocumentBox(const ControlSpec& spec, QWidget* parent)
{
    // Only rich-text specs are answered here; for every other kind this returns null. A spec's
    // resource is a bare file name such as Reconstruccion.rtf, turned into a path by
    // data::installedFile.
    if (spec.kind != Kind::RichText)
        return nullptr;
    // Each box shows its file's document as the screen loads, every time the menu is loaded; a file
    // unchanged since it was last parsed is not parsed again.
    auto* box = new rtf::RichTextBox(data::installedFile(spec.resource), parent);
    box->loadFile();
    return box;
}
}  // namespace

MenuScreen::MenuScreen() : Screen(kMenu, kWindow)
{
    registerScreenPictures();
    // The pictures are registered before buildControls because Image1 loads from the built-in
    // resources; makeDocumentBox supplies the two rich-text boxes.
    buildControls(controlTable(), makeDocumentBox);
    onClick(control("Command1"), [this] { openBooks(); });
    onClick(control("Command2"), [this] { openPeriodicals(); });
    onClick(control("Command3"), [this] { quitProgram(); });
    onClick(control("Command4"), [this] { showReconstruction(); });
    onClick(control("Command5"), [this] { showDescription(); });
    onClick(control("Command6"), [this] { showMenu(); });
    onClick(control("Command7"), [this] { showMenu(); });
}

void MenuScreen::load()
{
    placeTopLeft();
    // Frame2 and Frame3 already start hidden in the table; setting all three here also brings
    // Frame1 back to the front each time load runs.
    showPanels(true, false, false);
}

void MenuScreen::openBooks()
{
    if (!showScreen(kBooks))
        return;  // the books screen could not open: the reader stays on the menu
    unloadScreen(kMenu);
}

void MenuScreen::openPeriodicals()
{
    // Same order as openBooks: the menu goes away only once the periodicals screen is showing.
    if (!showScreen(kPeriodicals))
        return;
    unloadScreen(kMenu);
}

void MenuScreen::quitProgram()
{
    endProgram();
}

void MenuScreen::showReconstruction()
{
    // Frame3 is left as it is: every path that makes Frame1, and so its Command4, visible goes
    // through showPanels with Frame3 hidden.
    control("Frame1")->setVisible(false);
    control("Frame2")->setVisible(true);
}

void MenuScreen::showDescription()
{
    showPanels(false, false, true);
}

void MenuScreen::showMenu()
{
    showPanels(true, false, false);
}

// Sets all three frames in one call, so the whole panel state comes from its arguments. Example:
// showDescription passes false, false, true, which hides the menu and the reconstruction and shows
// the description.
void MenuScreen::showPanels(bool menu, bool reconstruction, bool description)
{
    control("Frame1")->setVisible(menu);
    control("Frame2")->setVisible(reconstruction);
    control("Frame3")->setVisible(description);
}

}  // namespace screens
