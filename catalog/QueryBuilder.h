#pragma once
// Turns the ticked criteria into one list of conditions, then writes that list twice: as the
// query statement the engine runs and as the report filter the list report receives. Both texts
// come from the same conditions, so they always select the same records.
#include "CatalogProfile.h"
#include "Result.h"

#include <QString>

#include <vector>

namespace catalog {

struct CriterionInput {
    bool ticked = false;
    QString value;  // as the input holds it
};

// One condition of a search: the field of the screen's table contains the value, that is, the
// field is `like` the value between two `*`.
struct ContainsCondition {
    QString table;
    QString field;
    QString value;  // as it enters a statement: see criterionValue
};

struct Query {
    QString statement;
    QString filter;
};

// The value as it enters a statement or filter: leading blanks removed, trailing blanks kept,
// every apostrophe doubled so that the value stays inside its quotes.
QString criterionValue(const QString& typed);

// inputs holds one entry per criterion row of the profile, in the same order; the conditions
// follow that order, one for each ticked row.
std::vector<ContainsCondition> searchConditions(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs);

// "Select * from Libros where Libros.Título like '*historia*' … order by Libros.IdFicha"
QString statementText(const CatalogProfile& profile, const std::vector<ContainsCondition>& conditions);
// "{Libros.Título} like '*historia*' and …"; empty when there is no condition.
QString filterText(const std::vector<ContainsCondition>& conditions);

Query buildQuery(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs);

// Every ticked value checked with the engine's own pattern rules before a statement is built:
// for the first that the engine would refuse, a message that names the criterion by its caption,
// quotes the value as typed and says what is wrong.
core::Result<void> checkCriteria(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs);

}  // namespace catalog
