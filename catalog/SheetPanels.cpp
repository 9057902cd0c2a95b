// The record sheet panels (Frame3): every field of the current record on a grey rounded
// background. Locked boxes let the reader select, copy and scroll, not change.
#include "Panels.h"

using namespace forms;

namespace catalog {
namespace {
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kValue = 0x00C00000;
constexpr std::uint32_t kCaptionBack = 0x00FFC0C0;
}  // namespace

// Builds the books record sheet: a title, the grey shape, and one caption and one bound value for
// each field of Data1's current record, with tab order 41 to 51.
Layout booksSheetPanel()
{
    // The shape runs from 720 to 720 + 7215 = 7935, so the two buttons at 8040 sit below it, and
    // its right edge (120 + 11175 = 11295) lines up with the title's (360 + 10935).
    return {
        label("Label13", "Ficha completa").in("Frame3").at(360, 240).size(10935, 375)
            .font(13.5, kBold).fore(kNavy).align(Align::Centre),
        shape("Shape2").in("Frame3").at(120, 720).size(11175, 7215).back(0x00E0E0E0).border(0x00808080),
        label("Label20", "N° ficha:").in("Frame3").at(600, 1080).size(855, 255).font(8.25, kBold).fore(kBlack),
        label("Label19").in("Frame3").at(1440, 1080).size(735, 255).font(8.25, kBold).fore(kValue)
            .bind("Data1", "IdFicha").describedByCaption("Label20"),
        button("Command8", "?").in("Frame3").at(6840, 1050).size(300, 300).font(8.25, kBold).back(0x00FF8080)
            .tab(41).named("Ubicaciones"),
        label("Label11", "Ubicación actual:").in("Frame3").at(7200, 1080).size(1575, 255).font(8.25, kBold)
            .fore(kBlack).align(Align::Right),
        label("Label12").in("Frame3").at(8880, 1080).size(1695, 255).font(8.25, kBold).fore(kValue)
            .bind("Data1", "Fuente").describedByCaption("Label11"),
        label("Label21", "Colocación original:").in("Frame3").at(960, 1680).size(1815, 255).font(8.25, kBold).fore(kBlack),
        label("Label22", "Librero").in("Frame3").at(2760, 1680).size(735, 255).font(8.25, kBold)
            .back(kCaptionBack).align(Align::Centre),
        textBox("Text5").in("Frame3").at(3600, 1680).size(1455, 285).font(8.25, kBold).fore(kValue)
            .lockedBox().bind("Data1", "Librero").tab(42).namedBy("Label22"),
        label("Label23", "Número").in("Frame3").at(5160, 1680).size(855, 255).font(8.25, kBold)
            .back(kCaptionBack).align(Align::Centre),
        textBox("Text7").in("Frame3").at(6120, 1680).size(1455, 285).font(8.25, kBold).fore(kValue)
            .lockedBox().bind("Data1", "Número").tab(43).namedBy("Label23"),
        label("Label26", "Inventario").in("Frame3").at(7680, 1680).size(1095, 255).font(8.25, kBold)
            .back(kCaptionBack).align(Align::Centre),
        textBox("Text12").in("Frame3").at(8880, 1680).size(1695, 285).font(8.25, kBold).fore(kValue)
            .lockedBox().bind("Data1", "Inventario").tab(44).namedBy("Label26"),
        label("Label18", "Ficha hemerográfica:").in("Frame3").at(480, 2280).size(2175, 255).font(8.25, kBold).fore(kBlack),
        textBox("Text11").in("Frame3").at(480, 2520).size(10455, 855).font(8.25, kBold).fore(kValue)
            .multi().lockedBox().bind("Data1", "Ficha").tab(45).namedBy("Label18"),
        label("Label17", "Observaciones:").in("Frame3").at(480, 3480).size(1455, 255).font(8.25, kBold).fore(kBlack),
        textBox("Text4").in("Frame3").at(480, 3720).size(10455, 735).font(8.25, kBold).fore(kValue)
            .multi().lockedBox().bind("Data1", "Observaciones").tab(46).namedBy("Label17"),
        label("Label15", "Disciplina:").in("Frame3").at(480, 4680).size(855, 255).font(8.25, kBold).fore(kBlack),
        label("Label14").in("Frame3").at(1440, 4680).size(1695, 255).font(8.25, kBold).fore(kValue)
            .bind("Data1", "Disciplina").describedByCaption("Label15"),
        label("Label25", "Características del libro:").in("Frame3").at(480, 5160).size(3375, 255)
            .font(9.75, kBold, kUnderline).fore(kBlack),
        label("N", "Notas:").in("Frame3").at(480, 5520).size(975, 255).font(8.25, kBold),
        textBox("Text8").in("Frame3").at(480, 5760).size(10455, 285).font(8.25, kBold).fore(kValue)
            .lockedBox().bind("Data1", "Notas").tab(47).namedBy("N"),
        label("Label16", "Artículo en periódico:").in("Frame3").at(480, 6120).size(2295, 255).font(8.25, kBold),
        textBox("Text9").in("Frame3").at(480, 6360).size(10455, 285).font(8.25, kBold).fore(kValue)
            .lockedBox().bind("Data1", "Art de periódico").tab(48).namedBy("Label16"),
        label("Label24", "Dedicatoria:").in("Frame3").at(480, 6720).size(1575, 255).font(8.25, kBold),
        textBox("Text10").in("Frame3").at(480, 6960).size(10455, 285).font(8.25, kBold).fore(kValue)
            .lockedBox().bind("Data1", "Dedicatoria").tab(49).namedBy("Label24"),
        checkBox("Check8", "Firma").in("Frame3").at(4920, 7440).size(1095, 300).font(9.75, kBold)
            .fore(0x00C0C0C0).back(kNavy).disabled().bind("Data1", "Firma"),
        checkBox("Check7", "Sello").in("Frame3").at(6360, 7440).size(1095, 300).font(9.75, kBold)
            .fore(0x00C0C0C0).back(kNavy).disabled().bind("Data1", "Sello"),
        button("Command9", "Imprimir ficha").in("Frame3").at(7320, 8040).size(1815, 495).font(9.75, kBold).tab(50),
        button("Command7", "Regresar").in("Frame3").at(9240, 8040).size(1575, 495).font(9.75, kBold).tab(51),
    };
}

// Builds the periodicals sheet from the books sheet, with each entry keyed by a control's books
// name; several boxes end up with each other's old names (Text5 becomes Text4, Text4 becomes
// Text1, Text11 becomes Text5).
Layout periodicalsSheetPanel()
{
    // The periodicals sheet names some controls otherwise and has no inventory box.
    return patched(booksSheetPanel(), {
        {"Label13", [](ControlSpec& c) { c.name = "Label8"; }},
        {"Label21", [](ControlSpec& c) { c.left = 2520; }},
        {"Label22", [](ControlSpec& c) { c.left = 4320; }},
        {"Text5", [](ControlSpec& c) { c.name = "Text4"; c.left = 5160; }},
        {"Label23", [](ControlSpec& c) {
             // With the inventory gone, the row moves right and stays evenly spaced: Label21 ends
             // at 2520 + 1815 = 4335, Label22 spans 4320 to 5055, the box starts at 5160, and
             // Label23, narrowed to 735 and right-aligned, ends at 7455, 105 short of Text7 at
             // 7560.
             c.left = 6720; c.width = 735; c.height = 255; c.alignment = Align::Right;
         }},
        {"Text7", [](ControlSpec& c) { c.left = 7560; }},
        {"Label26", {}},
        {"Text12", {}},
        {"Text11", [](ControlSpec& c) { c.name = "Text5"; }},
        {"Text4", [](ControlSpec& c) { c.name = "Text1"; }},
        {"Label25", [](ControlSpec& c) { c.name = "Label13"; c.text = "Características de la revista:"; }},
        {"Check8", [](ControlSpec& c) { c.name = "Check1"; }},
        {"Command9", [](ControlSpec& c) { c.left = 7080; c.width = 1935; }},
    });
}

}  // namespace catalog
