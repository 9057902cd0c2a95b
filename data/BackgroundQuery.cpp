/*
 * Runs each statement on a thread of the global pool and gives its answer back on the main thread.
 * A run asked while another is busy is kept in waiting_, and each newer one replaces it. When the
 * busy run finishes, the waiting one is started instead of the answer being given, so only the
 * newest statement's records reach answer_. running_ stays true through that whole chain.
 */
#include "BackgroundQuery.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace data {

BackgroundQuery::BackgroundQuery(Answer answer, QObject* parent) : QObject(parent), answer_(std::move(answer)) {}

void BackgroundQuery::run(const QString& statement, std::shared_ptr<const jet::Table> table,
                          std::shared_ptr<const std::vector<int>> within)
{
    Request request{statement, std::move(table), std::move(within)};
    // Only one request waits; a second run while busy overwrites the first waiting one, so it is
    // never run.
    if (running_)
        waiting_ = std::move(request);
    else
        start(std::move(request));
}

void BackgroundQuery::start(Request request)
{
    running_ = true;
    // The answer comes back through the application object, which outlives any screen; it is
    // given only if this object still exists then.
    QThreadPool::globalInstance()->start([self = QPointer<BackgroundQuery>(this), request = std::move(request)] {
        // Parsing and running happen on the pool thread; a parse failure becomes the result
        // itself, error and code unchanged.
        core::Result<jet::RecordSet> records = [&]() -> core::Result<jet::RecordSet> {
            const core::Result<jet::Statement> statement = jet::Statement::parse(request.statement);
            if (!statement)
                return statement.error();
            return jet::runStatement(statement.value(), request.table, request.within.get());
        }();
        // With the application object as context, the lambda is queued to that object's thread, so
        // finished, running_ and waiting_ are only touched there.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, statement = request.statement, records = std::move(records)] {
            if (self)
                self->finished(statement, records);
        });
    });
}

void BackgroundQuery::finished(const QString& statement, const core::Result<jet::RecordSet>& records)
{
    running_ = false;
    // The answer just computed is dropped here, because a newer statement was asked meanwhile;
    // running_ was cleared first, and start sets it again.
    if (waiting_) {
        Request next = std::move(*waiting_);
        waiting_.reset();
        start(std::move(next));
        return;
    }
    answer_(statement, records);
}

}  // namespace data
