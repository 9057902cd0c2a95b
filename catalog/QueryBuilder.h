#pragma once
// Turns the ticked criteria, and the words typed into "Buscar en todo", into one list of
// conditions, then writes that list twice: as the query statement the engine runs and as the
// report filter the list report receives. Both texts come from the same conditions, so they
// always select the same records; the order chosen on the grid goes with them.
#include "CatalogProfile.h"
#include "Result.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace catalog {

struct CriterionInput {
    bool ticked = false;
    QString value;  // as the input holds it
};

// One condition of a search: a field of the screen's table contains the value, that is, the
// field is `like` the value between two `*`. A criterion names one field; a word typed into
// "Buscar en todo" names every text field, any of which may hold it.
struct ContainsCondition {
    QString table;
    QStringList fields;
    QString value;  // as it enters a statement: see criterionValue
};

// The order chosen on the grid: a field, ascending or descending; ties in record-number order.
struct SortChoice {
    QString field;
    bool descending = false;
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

// One condition for each word of `typed` (words are separated by blanks): the word in any of
// `fields`. A word the engine could not read as a pattern (an unclosed "[") is looked for as
// written.
std::vector<ContainsCondition> everywhereConditions(const QString& table, const QStringList& fields, const QString& typed);

// "Select * from Libros where Libros.Título like '*historia*' … order by Libros.IdFicha"; a word
// in several fields is "(Libros.Autor like '*paz*' or Libros.[Colección y Núm] like '*paz*' …)".
// The statement tail is the profile's unless an order was chosen.
QString statementText(const CatalogProfile& profile, const std::vector<ContainsCondition>& conditions,
                      const std::optional<SortChoice>& sort = std::nullopt);
// "{Libros.Título} like '*historia*' and (…or…)"; empty when there is no condition.
QString filterText(const std::vector<ContainsCondition>& conditions);
// The chosen order as the report component takes it: {"-{Libros.Autor}", "+{Libros.IdFicha}"};
// none without a choice.
QStringList reportSortFields(const CatalogProfile& profile, const std::optional<SortChoice>& sort);

Query buildQuery(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs);

// Every ticked value checked with the engine's own pattern rules before a statement is built:
// for the first that the engine would refuse, a message that names the criterion by its caption,
// quotes the value as typed and says what is wrong.
core::Result<void> checkCriteria(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs);

}  // namespace catalog
