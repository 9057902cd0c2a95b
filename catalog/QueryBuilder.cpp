#include "QueryBuilder.h"

#include "Like.h"

namespace catalog {
namespace {
const QString kValueClosing = QStringLiteral("*'");
}

QString criterionValue(const QString& typed)
{
    qsizetype start = 0;
    while (start < typed.size() && typed[start] == u' ')
        ++start;
    QString value = typed.mid(start);
    value.replace(u'\'', QStringLiteral("''"));
    return value;
}

Query buildQuery(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs)
{
    bool firstClause = true;  // the first ticked criterion opens the where clause
    Query q{profile.statementHead, QString()};
    for (std::size_t i = 0; i < profile.criteria.size() && i < inputs.size(); ++i) {
        if (!inputs[i].ticked)
            continue;
        const CriterionRow& row = profile.criteria[i];
        const QString value = criterionValue(inputs[i].value);
        if (firstClause) {
            q.statement += row.sqlFirst + value + kValueClosing;
            q.filter += row.filterFirst + value + kValueClosing;
            firstClause = false;
        } else {
            q.statement += row.sqlLater + value + kValueClosing;
            q.filter += row.filterLater + value + kValueClosing;
        }
    }
    q.statement += profile.statementTail;
    return q;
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

CriterionRow criterion(const QString& table, const QString& checkBox, const QString& caption,
                       const QString& input, const QString& field)
{
    const QString column = table + u'.' + field;
    const QString reference = u'{' + column + u'}';
    return {checkBox,
            caption,
            input,
            field,
            QStringLiteral(" where ") + column + QStringLiteral(" like '*"),
            QStringLiteral(" and ") + column + QStringLiteral(" like '*"),
            reference + QStringLiteral(" like '*"),
            QStringLiteral(" and ") + reference + QStringLiteral(" like '*")};
}

}  // namespace catalog
