#pragma once
// What the sample's record reports print of a record, as the record sheet on screen shows it: one
// table for the tests that read the report files and those that read the printed pages.
#include <QString>
#include <QStringList>

namespace reports::testing {

struct SheetContents {
    QStringList captions;
    QStringList fields;  // Firma and Sello print as "Sí" or "No"
    bool inventory = false;
};

inline SheetContents sampleSheet(const QString& table)
{
    SheetContents sheet{{"N° ficha:", "Ubicación actual:", "Colocación original:", "Librero", "Número",
                         "Ficha hemerográfica:", "Observaciones:", "Disciplina:", "Notas:", "Artículo en periódico:",
                         "Dedicatoria:", "Firma", "Sello"},
                        {"IdFicha", "Fuente", "Librero", "Número", "Ficha", "Observaciones", "Disciplina", "Notas",
                         "Art de periódico", "Dedicatoria", "Firma", "Sello"},
                        table == u"Libros"};
    if (sheet.inventory) {
        sheet.captions << "Inventario" << "Características del libro:";
        sheet.fields << "Inventario";
    } else {
        sheet.captions << "Características de la revista:";
    }
    return sheet;
}

}  // namespace reports::testing
