#pragma once
// Decodes one table of an Access file in a child process (velk-mdbread) and takes the result
// back over a pipe, chunk by chunk as the child decodes it. A file that makes the decoder crash,
// loop or talk nonsense yields an error naming the file; VELK itself never runs libmdb. The
// reading blocks its thread: the program's windows call it through a worker (forms::waitFor).
//
// The reader has no time limit as such: it may take as long as a large file needs, so long as
// its bytes keep coming. One that sends nothing for the silence limit is stopped and reported as
// not answering; one killed from outside (out of memory, by someone) as interrupted; in both
// cases trying again may work, and neither is blamed on the file. A ReadControl follows the rows
// as they come and can stop the reading at any moment.
//
// A file protected with a password is read with the one remembered for it (FilePasswords.h),
// handed to the reader on its standard input; without one, the reading fails with
// Fault::PasswordNeeded, and with a wrong one (then forgotten) with Fault::WrongPassword.
#include "ReadControl.h"
#include "Result.h"
#include "Table.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace jet {

class ReaderProcess {
public:
    // How long the reader may go without sending a byte before it is taken for stuck.
    static constexpr std::chrono::milliseconds kSilenceLimit{5000};
    // Every reader from now on waits this long instead (tests shorten it).
    static void setSilenceLimit(std::chrono::milliseconds limit);

    // The reader of ReaderProgram.h, unless another was set for every reader.
    ReaderProcess();

    // Another program to run, given leadingArguments before the file and the table.
    void setCommand(QString program, QStringList leadingArguments = {});
    // The same for every reader made from now on (tests put stand-ins in the reader's place, down
    // to the screens); an empty program restores the reader.
    static void setCommandForAll(QString program, QStringList leadingArguments = {});

    core::Result<std::shared_ptr<const Table>> readTable(const QString& databasePath, const QString& tableName,
                                                         ReadControl* control = nullptr) const;

    // The messages of the file reader, shared with the table cache; their codes are jet::Fault.
    static core::Error missingFile(const QString& databasePath);
    static core::Error folderInstead(const QString& databasePath);
    static core::Error damagedFile(const QString& databasePath);
    static core::Error interrupted(const QString& databasePath);   // ended from outside
    static core::Error notAnswering(const QString& databasePath);  // silent for the silence limit
    static core::Error cancelled(const QString& databasePath);
    static core::Error passwordNeeded(const QString& databasePath);
    static core::Error wrongPassword(const QString& databasePath);
    static core::Error protectedUnreadable(const QString& databasePath);
    static core::Error newerFormat(const QString& databasePath);
    // database: the file the link leads to, empty for an external (ODBC) source.
    static core::Error linkedTable(const QString& databasePath, const QString& tableName, const QString& database,
                                   const QString& foreignName);

private:
    QString program_;
    QStringList leadingArguments_;
};

}  // namespace jet
