/*
 * Runs one table read in a separate reader process and turns how that process ended into either a
 * table or a core::Error with a Spanish message. readTable checks the path's kind, starts the
 * reader through ReaderLaunch, confines it, then writes any stored password to its standard input.
 * It parses the reader's output through ProcessSource, which watches for cancellation through
 * ReadControl and for silence. Two settings are shared by every instance: the silence limit, held
 * in an atomic, and the command that new instances copy under a mutex.
 */
#include "ReaderProcess.h"

#include "Faults.h"
#include "FileKind.h"

#include "ReaderEnd.h"
#include "FilePasswords.h"
#include "ReaderExit.h"
#include "ReaderLaunch.h"
#include "ReaderProgram.h"
#include "WireReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

#include <atomic>

namespace jet {

namespace {

// An atomic lets setSilenceLimit run on any thread. It is read at every wait, so a change also
// reaches reads already in progress.
std::atomic<qint64> silenceLimitMs{ReaderProcess::kSilenceLimit.count()};

struct Command {
    QString program;
    QStringList leadingArguments;
};
QMutex commandMutex;
// New ReaderProcess instances copy this command when they are constructed; an empty program means
// readerProgram().
Command& commandForAll()
{
    static Command command;
    return command;
}

// How often a reader waiting for bytes looks whether it was asked to stop.
constexpr int kLookEveryMs = 50;

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

core::Error unconfined(const QString& databasePath)
{
    return fault(Fault::ReaderUnavailable,
                 QStringLiteral("No se ha leído el archivo «%1»: el lector de bases de datos de Access no puede aislarse del "
                                "resto del equipo en este sistema, y sin ese aislamiento no lee ningún archivo.")
                     .arg(shown(databasePath)));
}

core::Error notAFile(const QString& databasePath, core::FileKind kind)
{
    return fault(Fault::NotAFile, QStringLiteral("«%1» no es un archivo, sino %2: no puede ser una base de datos de Access.")
                                      .arg(shown(databasePath), core::describeFileKind(kind)));
}

core::Error cryptoUnavailable(const QString& databasePath)
{
    return fault(Fault::ReaderUnavailable,
                 QStringLiteral("No se ha leído el archivo «%1»: el lector de bases de datos de Access no ha podido preparar la "
                                "biblioteca de cifrado del sistema.")
                     .arg(shown(databasePath)));
}

// A timer that is already running, so a member can start counting from its own construction.
QElapsedTimer startedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}

// The reader's stream, read as it comes. Waiting for bytes ends when the reader ends, when it has
// sent nothing for the silence limit, or when the reading is cancelled.
class ProcessSource : public ByteSource {
public:
    enum class Stop { None, Silent, Cancelled };

    ProcessSource(QProcess& process, const ReadControl* control) : process_(process), control_(control) {}

    // The loop repeats until size bytes have come. Each read is capped at 1 GiB so the qint64
    // request stays small, and only bytes actually read reset the silence timer.
    bool read(char* data, std::size_t size) override
    {
        while (size > 0) {
            if (process_.bytesAvailable() == 0) {
                if (!waitForBytes())
                    return false;
                // After a wait, availability is looked at again, as the wait may have ended on a
                // timeout with nothing to read.
                continue;
            }
            const qint64 got = process_.read(data, qint64(qMin<std::size_t>(size, 1u << 30)));
            if (got <= 0)
                return false;
            silence_.restart();
            data += got;
            size -= std::size_t(got);
        }
        return true;
    }

    // Waits for the reader to end on its own once its stream is over, as long as it would wait for bytes.
    bool waitForEnd()
    {
        while (process_.state() != QProcess::NotRunning) {
            if (!mayWait())
                return false;
            // Waiting in 50 ms steps lets cancellation and the silence limit be seen while the
            // reader finishes.
            process_.waitForFinished(kLookEveryMs);
        }
        return true;
    }

    Stop stop() const { return stop_; }

private:
    // False when the reader has ended or is not to be waited for any longer.
    bool waitForBytes()
    {
        if (process_.state() == QProcess::NotRunning || !mayWait())
            return false;
        process_.waitForReadyRead(kLookEveryMs);
        // True even when the 50 ms passed without bytes, so read comes back and tries again.
        return true;
    }

    bool mayWait()
    {
        // Cancellation is looked at before silence, so a cancelled read reports as cancelled even
        // if it had also gone silent. Once set, stop_ never returns to None.
        if (control_ && control_->cancelled())
            stop_ = Stop::Cancelled;
        else if (silence_.hasExpired(silenceLimitMs.load()))
            stop_ = Stop::Silent;
        return stop_ == Stop::None;
    }

    QProcess& process_;
    const ReadControl* control_;
    QElapsedTimer silence_ = startedTimer();  // since the last byte came
    Stop stop_ = Stop::None;
};

core::Error fromExitStatus(const QProcess& process, const QString& databasePath, const QString& tableName)
{
    // A crash is judged by the system-specific rules before any exit code is read.
    if (process.exitStatus() == QProcess::CrashExit)
        return crashedOnTheFile(process) ? ReaderProcess::damagedFile(databasePath) : ReaderProcess::interrupted(databasePath);
    if (endedFromOutside(process.exitCode()))
        return ReaderProcess::interrupted(databasePath);
    switch (process.exitCode()) {
    case ReaderExit::FileMissing:
        return ReaderProcess::missingFile(databasePath);
    case ReaderExit::FileUnreadable:
        return fault(Fault::UnreadableFile, QStringLiteral("No se puede leer el archivo «%1».").arg(shown(databasePath)));
    case ReaderExit::Unconfined:
        return unconfined(databasePath);
    case ReaderExit::CryptoUnavailable:
        return cryptoUnavailable(databasePath);
    case ReaderExit::PasswordNeeded:
        return ReaderProcess::passwordNeeded(databasePath);
    case ReaderExit::WrongPassword:
        // The password kept for this file is dropped before the error is returned.
        forgetPassword(databasePath);
        return ReaderProcess::wrongPassword(databasePath);
    case ReaderExit::UnknownEncryption:
        return ReaderProcess::protectedUnreadable(databasePath);
    case ReaderExit::NewerFormat:
        return ReaderProcess::newerFormat(databasePath);
    case ReaderExit::NoSuchTable:
        // Either another database or a damaged catalogue: the file cannot tell which.
        return fault(Fault::NoSuchTable,
                     QStringLiteral("El archivo «%1» no tiene la tabla «%2»: no es el catálogo de la biblioteca o está dañado.")
                         .arg(shown(databasePath), tableName));
    // Every other code, Damaged, Usage, NotAccess and OutputClosed among them, is reported as a
    // damaged file.
    default:
        return ReaderProcess::damagedFile(databasePath);
    }
}

}  // namespace

void ReaderProcess::setSilenceLimit(std::chrono::milliseconds limit)
{
    silenceLimitMs = limit.count();
}

ReaderProcess::ReaderProcess()
{
    // The shared command is copied under the mutex, so a concurrent setCommandForAll cannot tear
    // it.
    const QMutexLocker lock(&commandMutex);
    program_ = commandForAll().program.isEmpty() ? readerProgram() : commandForAll().program;
    leadingArguments_ = commandForAll().leadingArguments;
}

void ReaderProcess::setCommandForAll(QString program, QStringList leadingArguments)
{
    const QMutexLocker lock(&commandMutex);
    commandForAll() = {std::move(program), std::move(leadingArguments)};
}

void ReaderProcess::setCommand(QString program, QStringList leadingArguments)
{
    // This changes only this instance, not the command shared by all.
    program_ = std::move(program);
    leadingArguments_ = std::move(leadingArguments);
}

core::Error ReaderProcess::missingFile(const QString& databasePath)
{
    return fault(Fault::MissingFile, QStringLiteral("No se encuentra el archivo «%1».").arg(shown(databasePath)));
}

core::Error ReaderProcess::folderInstead(const QString& databasePath)
{
    return fault(Fault::Folder, QStringLiteral("«%1» es una carpeta, no una base de datos de Access.").arg(shown(databasePath)));
}

core::Error ReaderProcess::damagedFile(const QString& databasePath)
{
    return fault(Fault::DamagedFile,
                 QStringLiteral("El archivo «%1» no es una base de datos de Access o está dañado.").arg(shown(databasePath)));
}

core::Error ReaderProcess::interrupted(const QString& databasePath)
{
    return fault(Fault::Interrupted,
                 QStringLiteral("Se interrumpió la lectura del archivo «%1»: el lector de bases de datos de Access fue detenido "
                                "antes de terminar, quizá por falta de memoria. Puede volver a intentarlo.")
                     .arg(shown(databasePath)));
}

core::Error ReaderProcess::notAnswering(const QString& databasePath)
{
    return fault(Fault::NotAnswering,
                 QStringLiteral("El lector de bases de datos de Access dejó de responder mientras leía el archivo «%1» y se ha "
                                "detenido. Puede volver a intentarlo.")
                     .arg(shown(databasePath)));
}

core::Error ReaderProcess::cancelled(const QString& databasePath)
{
    return fault(Fault::Cancelled, QStringLiteral("Se canceló la lectura del archivo «%1».").arg(shown(databasePath)));
}

core::Error ReaderProcess::passwordNeeded(const QString& databasePath)
{
    return fault(Fault::PasswordNeeded,
                 QStringLiteral("El archivo «%1» está protegido con contraseña: para leerlo hay que escribir su contraseña.")
                     .arg(shown(databasePath)));
}

core::Error ReaderProcess::wrongPassword(const QString& databasePath)
{
    return fault(Fault::WrongPassword,
                 QStringLiteral("La contraseña escrita no es la del archivo «%1».").arg(shown(databasePath)));
}

core::Error ReaderProcess::protectedUnreadable(const QString& databasePath)
{
    return fault(Fault::ProtectedUnreadable,
                 QStringLiteral("El archivo «%1» está protegido con contraseña con un cifrado que este programa no sabe leer: "
                                "puede quitarle la contraseña desde Access.")
                     .arg(shown(databasePath)));
}

core::Error ReaderProcess::newerFormat(const QString& databasePath)
{
    return fault(Fault::NewerFormat,
                 QStringLiteral("El archivo «%1» es de una versión de Access más moderna que las que este programa sabe leer.")
                     .arg(shown(databasePath)));
}

core::Error ReaderProcess::linkedTable(const QString& databasePath, const QString& tableName, const QString& database,
                                       const QString& foreignName)
{
    // With no database named, the link leads to an ODBC source rather than another Access file.
    if (database.isEmpty())
        return fault(Fault::LinkedTable,
                     QStringLiteral("La tabla «%1» del archivo «%2» no está en ese archivo: es un vínculo a la tabla «%3» de un "
                                    "origen de datos externo (ODBC).")
                         .arg(tableName, shown(databasePath), foreignName));
    return fault(Fault::LinkedTable,
                 QStringLiteral("La tabla «%1» del archivo «%2» no está en ese archivo: es un vínculo a la tabla «%3» de otra "
                                "base de datos, «%4».")
                     .arg(tableName, shown(databasePath), foreignName, database));
}

core::Result<std::shared_ptr<const Table>> ReaderProcess::readTable(const QString& databasePath, const QString& tableName,
                                                                    ReadControl* control) const
{
    // A named pipe or a device is never opened: reading one could wait for ever.
    const core::FileKind kind = core::fileKind(databasePath);
    if (kind == core::FileKind::Missing)
        return missingFile(databasePath);
    if (kind == core::FileKind::Folder)
        return folderInstead(databasePath);
    if (kind != core::FileKind::File)
        return notAFile(databasePath, kind);
    const QFileInfo file(databasePath);

    QProcess process;
    // The launch must exist before start, since it installs the hooks that run as the process is
    // created. It lives until the function returns, keeping the Windows job open.
    ReaderLaunch launch(process, file.size());
    // The reader's error output is discarded.
    process.setStandardErrorFile(QProcess::nullDevice());
    // The password goes through the reader's standard input, never on its command line.
    std::optional<QString> password = passwordFor(databasePath);
    QStringList arguments = leadingArguments_;
    // Without a password, standard input is the null device, so the reader reads end of file. With
    // one, the process opens for writing as well.
    if (password)
        arguments << QStringLiteral("--password-stdin");
    else
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(program_, arguments << file.absoluteFilePath() << tableName,
                  password ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return fault(Fault::ReaderUnavailable,
                     QStringLiteral("No se puede iniciar el lector de bases de datos de Access («%1»).").arg(shown(program_)));
    // Confinement comes after start and before the password is written, so the reader gets no
    // input until it is held.
    if (!launch.confine())
        return unconfined(databasePath);
    if (password) {
        QByteArray bytes = password->toUtf8();
        process.write(bytes);
        // Closing the channel gives the reader end of file after the password.
        process.closeWriteChannel();
        // The UTF-8 copy is overwritten once it is written; the QString itself is left as it is.
        bytes.fill('\0');
    }

    ProcessSource source(process, control);
    // The output may be at most 32 times the file plus 16 MiB. For example, a 1,000,000-byte file
    // allows 32,000,000 + 16,777,216 = 48,777,216 bytes.
    const std::uint64_t byteLimit = std::uint64_t(file.size()) * 32 + (16u << 20);
    std::optional<LinkNotice> link;
    std::shared_ptr<const Table> table = readWireTable(source, byteLimit, control, &link);
    // A stream refused while the reader still talks is nonsense: the reader is ended, and what
    // it would have said no longer counts.
    const bool talkingNonsense = !table && !link && source.stop() == ProcessSource::Stop::None
                                 && process.state() != QProcess::NotRunning;
    // A stop, whether cancelled or silent, makes waitForEnd return false, so the reader is killed
    // and awaited before the exit status is read.
    if (talkingNonsense || !source.waitForEnd()) {
        process.kill();
        process.waitForFinished(-1);
    }
    // The order of checks decides the result: cancellation, then silence, then nonsense, and only
    // after those the reader's own exit code.
    if (source.stop() == ProcessSource::Stop::Cancelled)
        return cancelled(databasePath);
    if (source.stop() == ProcessSource::Stop::Silent)
        return notAnswering(databasePath);
    if (talkingNonsense)
        return damagedFile(databasePath);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == ReaderExit::Ok)
        return table ? core::Result<std::shared_ptr<const Table>>(table) : damagedFile(databasePath);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == ReaderExit::LinkedTable)
        return link ? linkedTable(databasePath, tableName, link->database, link->foreignName) : damagedFile(databasePath);
    return fromExitStatus(process, databasePath, tableName);
}

}  // namespace jet
