// The two profiles: the books screen and the periodicals screen.
#include "CatalogProfile.h"
#include "GridColumns.h"
#include "ScreenNames.h"
#include "Panels.h"

namespace catalog {
namespace {

// The frames come first, then the criteria, result and sheet panels in that order; each panel's
// entries are moved, not copied.
forms::Layout screenLayout(forms::Layout criteria, forms::Layout result, forms::Layout sheet)
{
    forms::Layout all = panelFrames();
    for (forms::Layout* part : {&criteria, &result, &sheet})
        all.insert(all.end(), std::make_move_iterator(part->begin()), std::make_move_iterator(part->end()));
    return all;
}

// Every grid setting but the background is the same for both screens.
data::GridSettings gridSettings(std::uint32_t background)
{
    return {"Obras seleccionadas", 9.75, 8.25, 0x00C00000, background, true, {}};
}

CatalogProfile makeBooks()
{
    CatalogProfile p;
    p.screen = screens::kBooks;
    p.caption = "VELK - Libros";
    p.table = "Libros";
    // Head plus tail is the whole table in record-number order, the statement a search runs before
    // its criteria are checked.
    p.statementHead = "Select * from Libros";
    p.statementTail = " order by Libros.IdFicha";
    // One row per criterion, in the order searchConditions and criteriaInputs walk; each control
    // name must exist in booksCriteriaPanel, and Materia searches the Disciplina field.
    p.criteria = {{"Check1", "Autor", "Text1", "Autor"},
                  {"Check2", "Título", "Text2", "Título"},
                  {"Check3", "Lugar", "DBCombo1", "Lugar"},
                  {"Check4", "Materia", "DBCombo2", "Disciplina"},
                  {"Check5", "Idioma", "DBCombo3", "Idioma"},
                  {"Check6", "Año", "Text6", "Año"}};
    p.listReport = "libros.rpt";
    p.recordReport = "FichLibro.rpt";
    // The record print appends the current IdFicha to this prefix.
    p.recordFilterPrefix = "{Libros.IdFicha}=";
    p.reportTitle = "VELK - Impresión de fichas de libros";
    p.layout = screenLayout(booksCriteriaPanel(), booksResultPanel(), booksSheetPanel());
    p.gridColumns = booksGridColumns();
    p.gridSettings = gridSettings(0x80000005);
    return p;
}

CatalogProfile makePeriodicals()
{
    CatalogProfile p;
    p.screen = screens::kPeriodicals;
    p.caption = "VELK - Revistas";
    p.table = "Revistas";
    p.statementHead = "Select * from Revistas";
    p.statementTail = " order by Revistas.IdFicha";
    // No Autor row here, and the Año criterion searches the Año2 field.
    p.criteria = {{"Check2", "Título", "Text2", "Título"},
                  {"Check3", "Lugar", "DBCombo1", "Lugar"},
                  {"Check4", "Materia", "DBCombo2", "Disciplina"},
                  {"Check5", "Idioma", "DBCombo3", "Idioma"},
                  {"Check6", "Año", "Text6", "Año2"}};
    p.listReport = "revistas.rpt";
    p.recordReport = "FichRev.rpt";
    p.recordFilterPrefix = "{Revistas.IdFicha}=";
    p.reportTitle = "VELK - Impresión de fichas de publicaciones periódicas";
    p.layout = screenLayout(periodicalsCriteriaPanel(), periodicalsResultPanel(), periodicalsSheetPanel());
    p.gridColumns = periodicalsGridColumns();
    p.gridSettings = gridSettings(0x00FFFFFF);
    return p;
}

}  // namespace

const CatalogProfile& booksProfile()
{
    // Built once, on first call; the reference stays valid for the program's life, which
    // CatalogScreen relies on since it keeps profile_ as a reference.
    static const CatalogProfile profile = makeBooks();
    return profile;
}

const CatalogProfile& periodicalsProfile()
{
    static const CatalogProfile profile = makePeriodicals();
    return profile;
}

}  // namespace catalog
