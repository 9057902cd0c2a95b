#include "QueryBuilder.h"

#include "Like.h"

namespace catalog {
namespace {

QString containsPattern(const ContainsCondition& c)
{
    return QStringLiteral(" like '*") + c.value + QStringLiteral("*'");
}

}  // namespace

QString criterionValue(const QString& typed)
{
    qsizetype start = 0;
    while (start < typed.size() && typed[start] == u' ')
        ++start;
    QString value = typed.mid(start);
    value.replace(u'\'', QStringLiteral("''"));
    return value;
}

std::vector<ContainsCondition> searchConditions(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs)
{
    std::vector<ContainsCondition> conditions;
    for (std::size_t i = 0; i < profile.criteria.size() && i < inputs.size(); ++i)
        if (inputs[i].ticked)
            conditions.push_back({profile.table, profile.criteria[i].field, criterionValue(inputs[i].value)});
    return conditions;
}

QString statementText(const CatalogProfile& profile, const std::vector<ContainsCondition>& conditions)
{
    QString statement = profile.statementHead;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const ContainsCondition& c = conditions[i];
        statement += (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + c.table + u'.' + c.field
                   + containsPattern(c);
    }
    return statement + profile.statementTail;
}

QString filterText(const std::vector<ContainsCondition>& conditions)
{
    QString filter;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const ContainsCondition& c = conditions[i];
        filter += (i == 0 ? QString() : QStringLiteral(" and ")) + u'{' + c.table + u'.' + c.field + u'}'
                + containsPattern(c);
    }
    return filter;
}

Query buildQuery(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs)
{
    const std::vector<ContainsCondition> conditions = searchConditions(profile, inputs);
    return {statementText(profile, conditions), filterText(conditions)};
}

core::Result<void> checkCriteria(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs)
{
    for (std::size_t i = 0; i < profile.criteria.size() && i < inputs.size(); ++i) {
        if (!inputs[i].ticked)
            continue;
        // The engine sees the value between two `*`, which add no fault of their own.
        const QString& typed = inputs[i].value;
        const std::optional<jet::PatternFault> fault = jet::findPatternFault(typed);
        if (!fault)
            continue;
        const QString what = fault->kind == jet::PatternFault::Kind::UnclosedList
            ? QStringLiteral("falta el «]» que cierre el «[»")
            : QStringLiteral("el intervalo «%1» va de mayor a menor").arg(fault->range);
        return core::Error{QStringLiteral("El criterio «%1» no es válido: en «%2» %3.")
                               .arg(profile.criteria[i].caption, typed, what)};
    }
    return {};
}

}  // namespace catalog
