#pragma once
// Turns the ticked criteria into the query statement and the report filter, in lock-step.
#include "CatalogProfile.h"
#include "Result.h"

#include <QString>

#include <vector>

namespace catalog {

struct CriterionInput {
    bool ticked = false;
    QString value;  // as the input holds it
};

struct Query {
    QString statement;
    QString filter;
};

// The value as it enters a statement or filter: leading blanks removed, trailing blanks kept,
// every apostrophe doubled so that the value stays inside its quotes.
QString criterionValue(const QString& typed);

// inputs holds one entry per criterion row of the profile, in the same order.
Query buildQuery(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs);

// Every ticked value checked with the engine's own pattern rules before a statement is built:
// for the first that the engine would refuse, a message that names the criterion by its caption,
// quotes the value as typed and says what is wrong.
core::Result<void> checkCriteria(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs);

}  // namespace catalog
