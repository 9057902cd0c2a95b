#pragma once
// Runs statements over a table already read, on a thread of its own, while the screen that asked
// goes on taking the reader's input (a search typed letter by letter, a sort). Only the newest
// statement is answered: one asked while another runs waits for it, and a newer one replaces it;
// the answer of a statement that has been replaced meanwhile is dropped.
#include "Database.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace data {

class BackgroundQuery : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(const QString& statement, const core::Result<jet::RecordSet>& records)>;

    BackgroundQuery(Answer answer, QObject* parent = nullptr);

    // `within`: table rows known to hold every record the statement selects (see jet::runStatement).
    void run(const QString& statement, std::shared_ptr<const jet::Table> table,
             std::shared_ptr<const std::vector<int>> within = nullptr);
    // True from a run until its answer (or the newest one's) has been given.
    bool busy() const { return running_; }

private:
    struct Request {
        QString statement;
        std::shared_ptr<const jet::Table> table;
        std::shared_ptr<const std::vector<int>> within;
    };
    void start(Request request);
    void finished(const QString& statement, const core::Result<jet::RecordSet>& records);

    Answer answer_;
    bool running_ = false;
    std::optional<Request> waiting_;
};

}  // namespace data
