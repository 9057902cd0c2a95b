// The criteria panels (Frame1): check boxes, their inputs and the three buttons. The tab column
// is the panel's keyboard focus order.
#include "Panels.h"

using namespace forms;

namespace catalog {
// Three frames of the same position and size; only Frame1 starts visible, and
// CatalogScreen::showPanel switches among them.
Layout panelFrames()
{
    return {
        frame("Frame1").at(240, 240).size(11415, 8655).back(0x00FFC0C0).tab(0),
        frame("Frame2").at(240, 240).size(11415, 8655).back(0x00FFC0C0).tab(20).hidden(),
        frame("Frame3").at(240, 240).size(11415, 8655).back(0x00FFC0C0).tab(40).hidden(),
    };
}

// Six rows, each a check box at x 2040 with its input at x 3840 on the same y. Autor and Título
// take text boxes; Lugar, Materia and Idioma take lookup combos fed by the hidden Data2 to Data4;
// Año takes a text box of at most four characters. These control names are the ones the books
// profile's criteria rows name, so a rename here needs the same change there.
Layout booksCriteriaPanel()
{
    // One background and one text colour shared by all the check boxes of this panel.
    constexpr std::uint32_t back = kNavy, text = 0x00C0C0C0;
    // Tab order: check boxes 1 to 5, Text1 and Text2 at 6 and 7, the three buttons 8 to 10, then
    // Text6 11, Check6 12 and the combos 13 to 15.
    return {
        label("Label1", "Criterios de selección").in("Frame1").at(2040, 720).size(7935, 495)
            .font(18, kBold, kUnderline).fore(kNavy).align(Align::Centre),
        checkBox("Check1", "Autor").in("Frame1").at(2040, 1560).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(1),
        textBox("Text1").in("Frame1").at(3840, 1560).size(6135, 375).font(9.75, kBold).maxChars(50).tab(6).namedBy("Check1"),
        checkBox("Check2", "Título").in("Frame1").at(2040, 2520).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(2),
        textBox("Text2").in("Frame1").at(3840, 2520).size(6135, 375).font(9.75, kBold).maxChars(50).tab(7).namedBy("Check2"),
        checkBox("Check3", "Lugar").in("Frame1").at(2040, 3480).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(3),
        lookupCombo("DBCombo1", "Data2", "Lugar").in("Frame1").at(3840, 3480).size(4000, 360).font(9.75, kBold).tab(13).namedBy("Check3"),
        checkBox("Check4", "Materia").in("Frame1").at(2040, 4440).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(4),
        lookupCombo("DBCombo2", "Data3", "Disciplina").in("Frame1").at(3840, 4440).size(2655, 360).font(9.75, kBold).tab(14).namedBy("Check4"),
        checkBox("Check5", "Idioma").in("Frame1").at(2040, 5280).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(5),
        lookupCombo("DBCombo3", "Data4", "Idioma").in("Frame1").at(3840, 5280).size(2655, 360).font(9.75, kBold).tab(15).namedBy("Check5"),
        checkBox("Check6", "Año").in("Frame1").at(2040, 6120).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(12),
        textBox("Text6").in("Frame1").at(3840, 6120).size(1215, 375).font(9.75, kBold).maxChars(4).tip("(1772-1975)").tab(11).namedBy("Check6"),
        button("Command3", "Limpiar selección").in("Frame1").at(3840, 6960).size(2000, 495).font(9.75, kBold).tab(8),
        button("Command4", "Realizar consulta").in("Frame1").at(6240, 6960).size(2000, 495).font(9.75, kBold).tab(9),
        button("Command2", "Regresar").in("Frame1").at(9120, 7920).size(1515, 495).font(9.75, kBold).tab(10),
        dataControl("Data2", "CatLib_Lugares").in("Frame1").at(8040, 3480).size(1140, 345).hidden(),
        dataControl("Data3", "CatLib_Disciplina").in("Frame1").at(6720, 4440).size(1215, 300).hidden(),
        dataControl("Data4", "CatLib_Idioma").in("Frame1").at(6720, 5280).size(1215, 300).hidden(),
    };
}

// The books controls without the Autor row, matching the five rows of the periodicals profile,
// shifted to x 2160 and 3960. No text box sets maxChars here, and Data2 to Data4 read the
// periodicals' own lookup tables.
Layout periodicalsCriteriaPanel()
{
    // Check-box colours for this panel, different from the books panel's.
    constexpr std::uint32_t back = 0x00400000, text = 0x00E0E0E0;
    // Tab order starts at the year row (Check6 1, Text6 2), then Regresar, Realizar consulta and
    // Limpiar selección at 3 to 5, Text2 6, the check boxes upward from Check5 at 7 to Check2 at
    // 10, and the combos 11 to 13.
    return {
        label("Label1", "Criterios de selección").in("Frame1").at(2040, 720).size(7935, 495)
            .font(18, kBold, kUnderline).fore(kNavy).align(Align::Centre),
        checkBox("Check2", "Título").in("Frame1").at(2160, 2040).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(10),
        textBox("Text2").in("Frame1").at(3960, 2040).size(6135, 375).font(9.75, kBold).tab(6).namedBy("Check2"),
        checkBox("Check3", "Lugar").in("Frame1").at(2160, 3000).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(9),
        lookupCombo("DBCombo1", "Data2", "Lugar").in("Frame1").at(3960, 3000).size(4005, 360).font(9.75, kBold).tab(11).namedBy("Check3"),
        checkBox("Check4", "Materia").in("Frame1").at(2160, 3960).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(8),
        lookupCombo("DBCombo2", "Data3", "Disciplina").in("Frame1").at(3960, 3960).size(3015, 360).font(9.75, kBold).tab(12).namedBy("Check4"),
        checkBox("Check5", "Idioma").in("Frame1").at(2160, 4800).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(7),
        lookupCombo("DBCombo3", "Data4", "Idioma").in("Frame1").at(3960, 4800).size(3015, 360).font(9.75, kBold).tab(13).namedBy("Check5"),
        checkBox("Check6", "Año").in("Frame1").at(2160, 5640).size(1500, 350).font(9.75, kBold).back(back).fore(text).tab(1),
        textBox("Text6").in("Frame1").at(3960, 5640).size(2415, 375).font(9.75, kBold).tab(2).namedBy("Check6"),
        button("Command3", "Limpiar selección").in("Frame1").at(3840, 6960).size(2000, 495).font(9.75, kBold).tab(5),
        button("Command4", "Realizar consulta").in("Frame1").at(6240, 6960).size(2000, 495).font(9.75, kBold).tab(4),
        button("Command2", "Regresar").in("Frame1").at(9120, 7920).size(1515, 495).font(9.75, kBold).tab(3),
        dataControl("Data2", "CatRev_Lugar").in("Frame1").at(8160, 3000).size(1215, 375).hidden(),
        dataControl("Data3", "CatRev_Disciplina").in("Frame1").at(7320, 3960).size(1140, 345).hidden(),
        dataControl("Data4", "CatRev_Idioma").in("Frame1").at(7320, 4800).size(1140, 345).hidden(),
    };
}

}  // namespace catalog
