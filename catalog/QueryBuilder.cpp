#include "QueryBuilder.h"

#include "Like.h"

#include <QRegularExpression>

#include <algorithm>

namespace catalog {
namespace {

// The tie-breaker of every chosen order, and the one field whose choice needs none.
const QString kRecordNumber = QStringLiteral("IdFicha");

QString containsPattern(const ContainsCondition& c)
{
    // c.value goes in as is, already escaped by criterionValue: paz gives " like '*paz*'".
    return QStringLiteral(" like '*") + c.value + QStringLiteral("*'");
}

// Table.Field as a statement writes it: in brackets when the name is more than one word.
QString statementField(const QString& table, const QString& field)
{
    // Letters, digits and underscore count as plain, accented letters included: Título stays bare,
    // while "1a ed" is bracketed for its space.
    const bool plain = std::all_of(field.begin(), field.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
    return table + u'.' + (plain ? field : u'[' + field + u']');
}

QString statementCondition(const ContainsCondition& c)
{
    QStringList alternatives;
    for (const QString& field : c.fields)
        alternatives << statementField(c.table, field) + containsPattern(c);
    // Several fields are joined with or inside parentheses, so the and between conditions cannot
    // split them.
    return alternatives.size() == 1 ? alternatives.first() : u'(' + alternatives.join(QStringLiteral(" or ")) + u')';
}

QString filterCondition(const ContainsCondition& c)
{
    QStringList alternatives;
    for (const QString& field : c.fields)
        alternatives << u'{' + c.table + u'.' + field + u'}' + containsPattern(c);
    return alternatives.size() == 1 ? alternatives.first() : u'(' + alternatives.join(QStringLiteral(" or ")) + u')';
}

// A word that is not a well-formed pattern, with each character that patterns give a meaning
// written as a list of itself, so that it stands for itself.
QString literally(const QString& word)
{
    QString out;
    for (const QChar c : word)
        out += QStringView(u"[*?#").contains(c) ? u'[' + QString(c) + u']' : QString(c);
    return out;
}

}  // namespace

QString criterionValue(const QString& typed)
{
    qsizetype start = 0;
    // Only space characters are skipped, and only at the start: "  O'Neil " becomes "O''Neil ".
    while (start < typed.size() && typed[start] == u' ')
        ++start;
    QString value = typed.mid(start);
    value.replace(u'\'', QStringLiteral("''"));
    return value;
}

std::vector<ContainsCondition> searchConditions(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs)
{
    std::vector<ContainsCondition> conditions;
    // Stops at the shorter of the two lists, so an input beyond the profile's rows is ignored.
    for (std::size_t i = 0; i < profile.criteria.size() && i < inputs.size(); ++i)
        if (inputs[i].ticked)
            conditions.push_back({profile.table, {profile.criteria[i].field}, criterionValue(inputs[i].value)});
    return conditions;
}

std::vector<ContainsCondition> everywhereConditions(const QString& table, const QStringList& fields, const QString& typed)
{
    std::vector<ContainsCondition> conditions;
    // Runs of whitespace separate words and empty pieces are dropped, so blank input yields no
    // conditions.
    for (const QString& word : typed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // Only a word the pattern check rejects is made literal; any other word keeps its pattern
        // characters.
        const QString pattern = jet::findPatternFault(word) ? literally(word) : word;
        conditions.push_back({table, fields, criterionValue(pattern)});
    }
    return conditions;
}

QString statementText(const CatalogProfile& profile, const std::vector<ContainsCondition>& conditions,
                      const std::optional<SortChoice>& sort)
{
    QString statement = profile.statementHead;
    // The first condition opens with where and the rest join with and; with no conditions the head
    // stands alone.
    for (std::size_t i = 0; i < conditions.size(); ++i)
        statement += (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + statementCondition(conditions[i]);
    if (!sort)
        return statement + profile.statementTail;
    statement += QStringLiteral(" order by ") + statementField(profile.table, sort->field)
               + (sort->descending ? QStringLiteral(" desc") : QString());
    // Autor descending gives " order by Libros.Autor desc, Libros.IdFicha"; choosing IdFicha adds
    // no second key.
    if (sort->field != kRecordNumber)
        statement += QStringLiteral(", ") + statementField(profile.table, kRecordNumber);
    return statement;
}

QString filterText(const std::vector<ContainsCondition>& conditions)
{
    QStringList terms;
    for (const ContainsCondition& c : conditions)
        terms << filterCondition(c);
    return terms.join(QStringLiteral(" and "));
}

QStringList reportSortFields(const CatalogProfile& profile, const std::optional<SortChoice>& sort)
{
    if (!sort)
        return {};
    const auto field = [&](const QString& name, bool descending) {
        return (descending ? u'-' : u'+') + QStringLiteral("{%1.%2}").arg(profile.table, name);
    };
    QStringList fields{field(sort->field, sort->descending)};
    if (sort->field != kRecordNumber)
        fields << field(kRecordNumber, false);
    return fields;
}

Query buildQuery(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs)
{
    const std::vector<ContainsCondition> conditions = searchConditions(profile, inputs);
    // No sort is passed, so the statement ends with the profile's tail.
    return {statementText(profile, conditions), filterText(conditions)};
}

core::Result<void> checkCriteria(const CatalogProfile& profile, const std::vector<CriterionInput>& inputs)
{
    // Unticked rows are never checked, and the first faulty ticked row ends the scan.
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
        // The message quotes the value as typed, before criterionValue trims or doubles anything.
        return core::Error{QStringLiteral("El criterio «%1» no es válido: en «%2» %3.")
                               .arg(profile.criteria[i].caption, typed, what)};
    }
    return {};
}

}  // namespace catalog
