/*
 * Keeps the statement for what the result list should show and runs it on a BackgroundQuery, whose
 * answers come back through showAnswer; only the answer to the latest statement is shown.
 * startFrom must run first: it captures the table and the record source, and until then setWords
 * and update do nothing. Each change of words or sort rebuilds the conditions (the criteria, then
 * one set per typed word) and passes along the rows already shown when the new result can only be
 * among them.
 */
#include "ShownSelection.h"

#include "BackgroundQuery.h"
#include "DataControl.h"

#include "Fold.h"

#include <QRegularExpression>
#include <QThreadPool>
#include <QtDebug>

namespace catalog {

ShownSelection::ShownSelection(const CatalogProfile& profile, data::DataControl* selection, QObject* parent)
    : QObject(parent),
      profile_(profile),
      selection_(selection),
      query_(new data::BackgroundQuery([this](const QString& statement, const core::Result<jet::RecordSet>& records) {
                 showAnswer(statement, records);
             }, this))
{
}

void ShownSelection::startFrom(std::vector<ContainsCondition> criteria, QString criteriaFilter)
{
    // Every later query runs over this table, the one the criteria search produced.
    table_ = selection_->recordSet().sharedTable();
    criteria_ = std::move(criteria);
    criteriaFilter_ = std::move(criteriaFilter);
    words_.clear();
    sort_.reset();
    // Starting wanted_ from the current record source lets the first narrowing reuse the rows the
    // search left.
    wanted_ = selection_->recordSource();
    wantedWords_.clear();
    shownWords_.clear();
}

void ShownSelection::setWords(const QString& typed)
{
    if (!table_)
        return;
    QStringList fields;
    for (const int column : table_->textColumns())
        fields << table_->columnName(column);
    // The word conditions cover every text column of the table.
    words_ = everywhereConditions(profile_.table, fields, typed);
    // Splits on runs of whitespace and drops empty pieces; for example "  la  casa " gives ["la",
    // "casa"].
    const QStringList typedWords = typed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Computed before wantedWords_ is replaced, so the comparison is with the words behind what is
    // shown.
    std::shared_ptr<const std::vector<int>> within = shownRowsIfNarrower(typedWords);
    wantedWords_ = typedWords;
    update(std::move(within));
}

std::shared_ptr<const std::vector<int>> ShownSelection::shownRowsIfNarrower(const QStringList& typedWords) const
{
    // Each word shown still in its place, grown (a letter typed after it): every record found
    // now is among those shown. Pattern characters could widen a word as it grows.
    if (selection_->recordSource() != wanted_ || typedWords.size() < shownWords_.size())
        return nullptr;
    static const QRegularExpression patternCharacter(QStringLiteral("[*?#\\[\\]]"));
    for (qsizetype i = 0; i < shownWords_.size(); ++i) {
        if (shownWords_[i].contains(patternCharacter) || typedWords[i].contains(patternCharacter))
            return nullptr;
        const std::string before = jet::foldForMatch(shownWords_[i].toStdString());
        // Folded, each typed word must contain the word shown in its place: "hist" shown and
        // "historia" typed pass, "hist" shown and "his" typed do not.
        if (jet::foldForMatch(typedWords[i].toStdString()).find(before) == std::string::npos)
            return nullptr;
    }
    return selection_->recordSet().tableRows();
}

void ShownSelection::setSort(std::optional<SortChoice> sort)
{
    sort_ = std::move(sort);
    // A new order with the same words can reuse the shown rows, since the set of records does not
    // change.
    update(shownRowsIfNarrower(wantedWords_));
}

void ShownSelection::prepareSearch()
{
    // The lambda holds its own shared_ptr to the table, keeping it alive while the worker thread
    // uses it.
    if (table_)
        QThreadPool::globalInstance()->start([table = table_] { table->searchText(); });
}

bool ShownSelection::canSortBy(const QString& field) const
{
    return table_ && table_->findColumn(field) >= 0;
}

QString ShownSelection::reportFilter() const
{
    const QString words = filterText(words_);
    // " and " joins the two only when both are non-empty; with one empty the other is returned as
    // it stands.
    if (words.isEmpty() || criteriaFilter_.isEmpty())
        return criteriaFilter_ + words;
    return criteriaFilter_ + QStringLiteral(" and ") + words;
}

QStringList ShownSelection::reportSortFields() const
{
    return catalog::reportSortFields(profile_, sort_);
}

bool ShownSelection::updating() const
{
    return query_->busy();
}

void ShownSelection::update(std::shared_ptr<const std::vector<int>> within)
{
    if (!table_)
        return;
    // Criteria come first and the word conditions after them.
    std::vector<ContainsCondition> conditions = criteria_;
    conditions.insert(conditions.end(), words_.begin(), words_.end());
    // wanted_ changes before the run, so an older answer that arrives later is dropped by
    // showAnswer.
    wanted_ = statementText(profile_, conditions, sort_);
    query_->run(wanted_, table_, std::move(within));
}

void ShownSelection::showAnswer(const QString& statement, const core::Result<jet::RecordSet>& records)
{
    // Any answer to a statement other than the latest is discarded.
    if (statement != wanted_)
        return;
    if (!records) {
        // The statement is built from the table's own fields; a refusal is a fault of the program.
        qWarning("The list could not be narrowed: %s", qPrintable(records.error().message));
        return;
    }
    selection_->showRecordSet(records.value(), statement);
    // shownWords_ changes only when an answer is shown, so the next narrowing test compares
    // against what is really on screen.
    shownWords_ = wantedWords_;
    emit shown();
}

}  // namespace catalog
