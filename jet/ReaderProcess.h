#pragma once
// Decodes one table of an Access file in a child process (velk-mdbread) and takes the result
// back over a pipe, chunk by chunk as the child decodes it. A file that makes the decoder crash,
// loop or talk nonsense yields an error naming the file; VELK itself never runs libmdb. The
// reading blocks its thread: the program's windows call it through a worker (forms::waitFor).
#include "Result.h"
#include "Table.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace jet {

class ReaderProcess {
public:
    // The reader of ReaderProgram.h; a time limit that grows with the file's size.
    ReaderProcess();

    // Another program to run, given leadingArguments before the file and the table.
    void setCommand(QString program, QStringList leadingArguments = {});
    void setTimeLimit(int milliseconds);

    core::Result<std::shared_ptr<const Table>> readTable(const QString& databasePath, const QString& tableName) const;

    // The messages of the file reader, shared with the table cache; their codes are jet::Fault.
    static core::Error missingFile(const QString& databasePath);
    static core::Error folderInstead(const QString& databasePath);
    static core::Error damagedFile(const QString& databasePath);
    static core::Error neverEnded(const QString& databasePath);

private:
    int timeLimitFor(qint64 fileBytes) const;

    QString program_;
    QStringList leadingArguments_;
    int timeLimitMs_ = 0;  // 0: from the file's size
};

}  // namespace jet
