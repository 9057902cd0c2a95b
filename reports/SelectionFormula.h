#pragma once
// The selection formulas the catalogue screens hand to the report component, in the report
// engine's notation:
//
//   {Libros.Título} like '*historia*' and {Libros.Año} like '*18*'
//   {Libros.IdFicha}=57
//   {Libros.Año} like '*18*' and ({Libros.Autor} like '*paz*' or {Libros.Título} like '*paz*')
//
// A formula is empty (it selects every record) or one or more terms joined by `and`. A term is a
// condition, or several conditions joined by `or` inside parentheses (a word looked for in any of
// several fields). A condition is a field reference in braces followed either by `like` and a
// quoted pattern, or by `=` and a whole number. Inside a quoted text two apostrophes stand for
// one. Keywords ignore case; blanks between the pieces are free. Everything else is refused with
// a Spanish message that names the problem and its position (1-based, in characters).
#include "Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace reports {

struct FieldReference {
    QString table;
    QString field;
    int position = 0;  // of the opening brace, 1-based
};

struct FormulaCondition {
    enum class Kind { Like, EqualsNumber };
    Kind kind = Kind::Like;
    FieldReference field;
    QString pattern;    // Like: the quoted text with doubled apostrophes made single
    qint64 number = 0;  // EqualsNumber
    int position = 0;   // of the operator, 1-based
};

struct SelectionFormula {
    // Every term must hold, and a term holds when one of its conditions does; no term: every
    // record is selected.
    QList<QList<FormulaCondition>> terms;
    bool selectsEverything() const { return terms.isEmpty(); }
};

core::Result<SelectionFormula> parseSelectionFormula(QStringView text);

// The order a screen asks of a report, in the report engine's notation: "+{Libros.Autor}" by
// that field ascending, "-{Libros.Autor}" descending; the first field first.
struct SortField {
    FieldReference field;
    bool descending = false;
};
core::Result<QList<SortField>> parseSortFields(const QStringList& fields);

// The formula written back in its canonical form (single blanks, lower-case keywords).
QString formulaText(const SelectionFormula& formula);

}  // namespace reports
