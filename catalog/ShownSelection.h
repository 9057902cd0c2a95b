#pragma once
// What the result list shows: the records of the last criteria search, narrowed by the words
// typed into "Buscar en todo", in the order chosen on the grid. One statement gives them (the
// main data control's record source), run by the engine off the GUI thread over the table the
// screen already shows, so that typing never waits; the same conditions and order go to the
// list report.
#include "Database.h"
#include "QueryBuilder.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace data {
class BackgroundQuery;
class DataControl;
}

namespace catalog {

class ShownSelection : public QObject {
    Q_OBJECT
public:
    ShownSelection(const CatalogProfile& profile, data::DataControl* selection, QObject* parent);

    // After a criteria search (its conditions and its filter), or at the screen's start (none):
    // no words, no order chosen, the data control as the search left it.
    void startFrom(std::vector<ContainsCondition> criteria, QString criteriaFilter);
    void setWords(const QString& typed);
    // Gets the search through every field ready on a thread of its own (the reader is about to
    // type), so that the first letter is answered as fast as the others.
    void prepareSearch();
    void setSort(std::optional<SortChoice> sort);
    const std::optional<SortChoice>& sort() const { return sort_; }
    // Whether a field can order the list (the table shown has it).
    bool canSortBy(const QString& field) const;

    // The list report's selection formula and order for what is shown.
    QString reportFilter() const;
    QStringList reportSortFields() const;
    // True while a newer statement than the one shown is being worked out.
    bool updating() const;

signals:
    // The list shows the records of a new statement.
    void shown();

private:
    void update(std::shared_ptr<const std::vector<int>> within = nullptr);
    // The rows shown, when what is wanted now can only be among them.
    std::shared_ptr<const std::vector<int>> shownRowsIfNarrower(const QStringList& typedWords) const;
    void showAnswer(const QString& statement, const core::Result<jet::RecordSet>& records);

    const CatalogProfile& profile_;
    data::DataControl* selection_;
    data::BackgroundQuery* query_;
    std::shared_ptr<const jet::Table> table_;  // the table the search read
    std::vector<ContainsCondition> criteria_;
    QString criteriaFilter_;
    std::vector<ContainsCondition> words_;
    std::optional<SortChoice> sort_;
    QString wanted_;  // the statement of what should show
    QStringList wantedWords_;  // the words typed for it
    QStringList shownWords_;   // the words typed for what shows
};

}  // namespace catalog
