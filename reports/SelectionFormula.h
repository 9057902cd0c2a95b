#pragma once
// The selection formulas the catalogue screens hand to the report component, in the report
// engine's notation:
//
//   {Libros.Título} like '*historia*' and {Libros.Año} like '*18*'
//   {Libros.IdFicha}=57
//
// A formula is empty (it selects every record) or one or more conditions joined by `and`. A
// condition is a field reference in braces followed either by `like` and a quoted pattern, or by
// `=` and a whole number. Inside a quoted text two apostrophes stand for one. Keywords ignore
// case; blanks between the pieces are free. Everything else is refused with a Spanish message
// that names the problem and its position (1-based, in characters).
#include "Result.h"

#include <QList>
#include <QString>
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
    QList<FormulaCondition> conditions;  // all must hold; none: every record is selected
    bool selectsEverything() const { return conditions.isEmpty(); }
};

core::Result<SelectionFormula> parseSelectionFormula(QStringView text);

// The formula written back in its canonical form (single blanks, lower-case keywords).
QString formulaText(const SelectionFormula& formula);

}  // namespace reports
