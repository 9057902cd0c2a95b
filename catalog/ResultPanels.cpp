// The result list panels (Frame2): the grid, the record preview on its white rounded background,
// the navigation bar of Data1, the counter and the three buttons.
#include "Panels.h"

using namespace forms;

namespace catalog {
namespace {
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kValue = 0x00C00000;
constexpr std::uint32_t kBlue = 0x00FF0000;
}  // namespace

// Builds the books result panel as a list of control specs, each placed inside Frame2 and bound to
// Data1 where it shows a field.
Layout booksResultPanel()
{
    return {
        grid("DBGrid1", "Data1").in("Frame2").at(240, 240).size(10935, 4335).font(8.25, kBold).tab(21),
        shape("Shape1").in("Frame2").at(240, 4800).size(10935, 2775).back(0x00FFFFFF).border(0x00808080),
        label("Label5", "N° ficha:").in("Frame2").at(600, 5160).size(855, 255).font(8.25, kBold).fore(kBlack),
        label("Label6").in("Frame2").at(1440, 5160).size(735, 255).font(8.25, kBold).fore(kValue)
            .bind("Data1", "IdFicha").describedByCaption("Label5"),
        label("Label7", "Ficha hemerográfica:").in("Frame2").at(600, 5520).size(2175, 255).font(8.25, kBold).fore(kBlack),
        textBox("Text3").in("Frame2").at(600, 5760).size(10095, 975).font(8.25, kBold).fore(kValue).back(0x00FFFFFF)
            .noBorder().multi().bind("Data1", "Ficha").tab(22).namedBy("Label7"),
        label("Label8", "Observaciones:").in("Frame2").at(600, 6720).size(2175, 255).font(8.25, kBold).fore(kBlack),
        label("Label10").in("Frame2").at(600, 6960).size(10095, 495).font(8.25, kBold).fore(kValue)
            .bind("Data1", "Observaciones").describedByCaption("Label8"),
        dataControl("Data1", "Libros").in("Frame2").at(360, 7920).size(1260, 510),
        label("Label2").in("Frame2").at(1800, 8040).size(615, 375).font(9.75, kBold).fore(kBlue).align(Align::Right)
            .described("Posición de la ficha actual"),
        label("Label3", "de").in("Frame2").at(2640, 8040).size(255, 255).font(9.75, kBold).align(Align::Centre),
        label("Label4").in("Frame2").at(3120, 8040).size(855, 375).font(9.75, kBold).fore(kBlue)
            .described("Número de fichas de la selección"),
        button("Command5", "Ver ficha completa").in("Frame2").at(5640, 7920).size(2295, 495).font(9.75, kBold).tab(23),
        button("Command1", "Imprimir").in("Frame2").at(8040, 7920).size(1515, 495).font(9.75, kBold).tab(24),
        button("Command6", "Regresar").in("Frame2").at(9720, 7920).size(1460, 495).font(9.75, kBold).tab(25),
    };
}

// Builds the periodicals panel from the books one, and each entry changes a single control, keyed
// by its name in the books layout.
Layout periodicalsResultPanel()
{
    Layout layout = patched(booksResultPanel(), {
        {"Label5", [](ControlSpec& c) { c.left = 720; c.top = 4920; }},
        {"Label6", [](ControlSpec& c) { c.left = 1560; c.top = 4920; }},
        {"Label7", [](ControlSpec& c) { c.left = 720; c.top = 5400; }},
        {"Text3", [](ControlSpec& c) { c.left = 720; c.top = 5640; }},
        {"Label8", [](ControlSpec& c) {
             // Label8 becomes Label9, so Label10 below points its description at the new name
             // instead of the old one.
             c.name = "Label9"; c.left = 720; c.top = 6720; c.width = 1455; c.height = 255;
         }},
        {"Label10", [](ControlSpec& c) { c.left = 720; c.top = 6960; c.describedBy = "Label9"; }},
        {"Data1", [](ControlSpec& c) { c.resource = "Revistas"; }},
        {"Label4", [](ControlSpec& c) { c.width = 495; }},
        {"Command5", [](ControlSpec& c) { c.left = 6000; }},
        {"Command1", [](ControlSpec& c) { c.left = 8400; c.width = 1155; }},
        {"Command6", [](ControlSpec& c) { c.width = 1455; }},
    });
    // Command5 moves to 6000 so that 6000 + 2295 = 8295 keeps the same 105 gap to Command1 that
    // books has (7935 to 8040).
    return layout;
}

}  // namespace catalog
