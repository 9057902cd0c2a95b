// The two profiles: the books screen and the periodicals screen.
#include "CatalogProfile.h"
#include "GridColumns.h"
#include "Installation.h"
#include "Panels.h"

namespace catalog {
namespace {

forms::Layout screenLayout(forms::Layout criteria, forms::Layout result, forms::Layout sheet)
{
    forms::Layout all = panelFrames();
    for (forms::Layout* part : {&criteria, &result, &sheet})
        all.insert(all.end(), std::make_move_iterator(part->begin()), std::make_move_iterator(part->end()));
    return all;
}

data::GridSettings gridSettings(std::uint32_t background)
{
    return {"Obras seleccionadas", 9.75, 8.25, 0x00C00000, background, true};
}

CatalogProfile makeLibros()
{
    const QString t = QStringLiteral("Libros");
    CatalogProfile p;
    p.screen = "Libros_Frm";
    p.caption = "VELK - Libros";
    p.mainTable = t;
    p.statementHead = "Select * from Libros";
    p.statementTail = " order by Libros.IdFicha";
    p.criteria = {criterion(t, "Check1", "Autor", "Text1", "Autor"),
                  criterion(t, "Check2", "Título", "Text2", "Título"),
                  criterion(t, "Check3", "Lugar", "DBCombo1", "Lugar"),
                  criterion(t, "Check4", "Materia", "DBCombo2", "Disciplina"),
                  criterion(t, "Check5", "Idioma", "DBCombo3", "Idioma"),
                  criterion(t, "Check6", "Año", "Text6", "Año")};
    p.listReportFile = data::installedFile("libros.rpt");
    p.recordReportFile = data::installedFile("FichLibro.rpt");
    p.recordFilterPrefix = "{Libros.IdFicha}=";
    p.reportTitle = "VELK - Impresión de fichas de libros";
    p.layout = screenLayout(librosCriteriaPanel(), librosResultPanel(), librosSheetPanel());
    p.gridColumns = librosGridColumns();
    p.gridSettings = gridSettings(0x80000005);
    return p;
}

CatalogProfile makeRevistas()
{
    const QString t = QStringLiteral("Revistas");
    CatalogProfile p;
    p.screen = "Revistas_Frm";
    p.caption = "VELK - Revistas";
    p.mainTable = t;
    p.statementHead = "Select * from Revistas";
    p.statementTail = " order by Revistas.IdFicha";
    p.criteria = {criterion(t, "Check2", "Título", "Text2", "Título"),
                  criterion(t, "Check3", "Lugar", "DBCombo1", "Lugar"),
                  criterion(t, "Check4", "Materia", "DBCombo2", "Disciplina"),
                  criterion(t, "Check5", "Idioma", "DBCombo3", "Idioma"),
                  criterion(t, "Check6", "Año", "Text6", "Año2")};
    p.listReportFile = data::installedFile("revistas.rpt");
    p.recordReportFile = data::installedFile("FichRev.rpt");
    p.recordFilterPrefix = "{Revistas.IdFicha}=";
    p.reportTitle = "VELK - Impresión de fichas de publicaciones periódicas";
    p.layout = screenLayout(revistasCriteriaPanel(), revistasResultPanel(), revistasSheetPanel());
    p.gridColumns = revistasGridColumns();
    p.gridSettings = gridSettings(0x00FFFFFF);
    return p;
}

}  // namespace

const CatalogProfile& librosProfile()
{
    static const CatalogProfile profile = makeLibros();
    return profile;
}

const CatalogProfile& revistasProfile()
{
    static const CatalogProfile profile = makeRevistas();
    return profile;
}

}  // namespace catalog
