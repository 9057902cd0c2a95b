// The columns of the two result grids, left to right: header, field, number format, width in twips.
#include "GridColumns.h"

namespace catalog {

// Thirty columns; header and field differ only for Materia (field Disciplina), Núm. Ed. (Núm ed)
// and Volumen (Vol).
std::vector<data::GridColumn> booksGridColumns()
{
    // Most columns are 1860 wide; Título and Autor are widened, IdFicha is narrower, and Firma and
    // Sello are the narrowest at 960.
    return {
        {"IdFicha", "IdFicha", "", 1050},
        {"Fuente", "Fuente", "", 1860},
        {"Autor", "Autor", "", 4005},
        {"Autores", "Autores", "", 1860},
        {"Título", "Título", "", 4995},
        {"Traducción", "Traducción", "", 1860},
        {"Traductor", "Traductor", "", 1860},
        {"Lugar", "Lugar", "", 1860},
        {"Editorial", "Editorial", "", 1860},
        {"1a ed", "1a ed", "", 1860},
        {"Núm. Ed.", "Núm ed", "", 1860},
        {"Volumen", "Vol", "", 1860},
        {"Año", "Año", "", 1860},
        {"Pág", "Pág", "", 1860},
        {"Tamaño", "Tamaño", "", 1860},
        {"Ilustraciones", "Ilustraciones", "", 1860},
        {"Colección y Núm", "Colección y Núm", "", 1860},
        {"Materia", "Disciplina", "", 1860},
        {"Idioma", "Idioma", "", 1860},
        {"Observaciones", "Observaciones", "", 1860},
        {"Librero", "Librero", "", 1860},
        {"Número", "Número", "", 1860},
        {"Inventario", "Inventario", "", 1860},
        {"Firma", "Firma", "", 960},
        {"Sello", "Sello", "", 960},
        {"Notas", "Notas", "", 1860},
        {"Artperiódico", "Artperiódico", "", 1860},
        {"Dedicatoria", "Dedicatoria", "", 1860},
        {"Colocación", "Colocación", "", 1860},
        {"Ficha", "Ficha", "", 1860},
    };
}

// Thirty-two columns: the books columns with Año2 and Características added, and periodicals' own
// spellings such as Num Ed, Volúmen, Página and Art de periódico; the record number is headed N°
// ficha and is the widest of the narrow keys at 2505.
std::vector<data::GridColumn> periodicalsGridColumns()
{
    // Firma is the only column in either grid with a number format, On/Off.
    return {
        {"N° ficha", "IdFicha", "", 2505},
        {"Fuente", "Fuente", "", 1860},
        {"Autor", "Autor", "", 1860},
        {"Autores", "Autores", "", 1860},
        {"Título", "Título", "", 4995},
        {"Traducción", "Traducción", "", 1860},
        {"Traductor", "Traductor", "", 1860},
        {"Lugar", "Lugar", "", 1860},
        {"Editorial", "Editorial", "", 1860},
        {"1a ed", "1a ed", "", 1860},
        {"Num. Ed.", "Num Ed", "", 1860},
        {"Volumen", "Volúmen", "", 1860},
        {"Año", "Año", "", 1860},
        {"Año2", "Año2", "", 1860},
        {"Página", "Página", "", 1860},
        {"Tamaño", "Tamaño", "", 1860},
        {"Ilustraciones", "Ilustraciones", "", 1860},
        {"Colección y núm", "Colección y núm", "", 1860},
        {"Materia", "Disciplina", "", 1860},
        {"Idioma", "Idioma", "", 1860},
        {"Observaciones", "Observaciones", "", 1860},
        {"Librero", "Librero", "", 1860},
        {"Número", "Número", "", 1860},
        {"Inventario", "Inventario", "", 1860},
        {"Firma", "Firma", "On/Off", 960},
        {"Sello", "Sello", "", 960},
        {"Notas", "Notas", "", 1860},
        {"Art de periódico", "Art de periódico", "", 1860},
        {"Dedicatoria", "Dedicatoria", "", 1860},
        {"Colocación", "Colocación", "", 1860},
        {"Ficha", "Ficha", "", 1860},
        {"Características", "Características", "", 1860},
    };
}

}  // namespace catalog
