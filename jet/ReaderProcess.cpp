/*
 * Reads one table of an Access file by running a separate reader program on it and decoding the
 * wire stream it writes to standard output. readTable checks the path, then starts and confines
 * the process through ReaderLaunch. It reads through ProcessSource under a deadline and a byte
 * limit, both scaled to the file's size. It then waits for the process or kills it, and maps the
 * exit status to a Fault with a message for the reader. setCommand and setTimeLimit take effect on
 * the next readTable.
 */
#include "ReaderProcess.h"

#include "Faults.h"

#include "ReaderExit.h"
#include "ReaderLaunch.h"
#include "ReaderProgram.h"
#include "WireReader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace jet {

namespace {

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

// Feeds readWireTable from the process's output. read returns once all the bytes have arrived,
// once the process has ended with nothing buffered, or once the deadline has passed. In the last
// case it sets timedOut, so readTable can tell a slow file from a broken stream.
class ProcessSource : public ByteSource {
public:
    ProcessSource(QProcess& process, QDeadlineTimer deadline) : process_(process), deadline_(deadline) {}

    bool read(char* data, std::size_t size) override
    {
        while (size > 0) {
            if (process_.bytesAvailable() == 0) {
                if (process_.state() == QProcess::NotRunning)
                    return false;
                if (deadline_.hasExpired()) {
                    timedOut_ = true;
                    return false;
                }
                // Waits at most a second a round, so an ended process or an expired deadline is
                // noticed soon.
                process_.waitForReadyRead(int(qMin<qint64>(deadline_.remainingTime(), 1000)));
                continue;
            }
            // Each read asks for at most 1 GiB; a short read just loops for the rest.
            const qint64 got = process_.read(data, qint64(qMin<std::size_t>(size, 1u << 30)));
            if (got <= 0)
                return false;
            data += got;
            size -= std::size_t(got);
        }
        return true;
    }

    bool timedOut() const { return timedOut_; }

private:
    QProcess& process_;
    QDeadlineTimer deadline_;
    bool timedOut_ = false;
};

}  // namespace

ReaderProcess::ReaderProcess() : program_(readerProgram()) {}

void ReaderProcess::setCommand(QString program, QStringList leadingArguments)
{
    program_ = std::move(program);
    leadingArguments_ = std::move(leadingArguments);
}

void ReaderProcess::setTimeLimit(int milliseconds)
{
    timeLimitMs_ = milliseconds;
}

int ReaderProcess::timeLimitFor(qint64 fileBytes) const
{
    if (timeLimitMs_ > 0)
        return timeLimitMs_;
    // A healthy file decodes at tens of megabytes a second; this leaves a wide margin.
    return int(qMin<qint64>(20'000 + fileBytes / (4 << 20) * 1000, 3'600'000));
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

core::Error ReaderProcess::neverEnded(const QString& databasePath)
{
    return fault(Fault::DamagedFile,
                 QStringLiteral("La lectura del archivo «%1» no terminó a tiempo: puede estar dañado.").arg(shown(databasePath)));
}

core::Result<std::shared_ptr<const Table>> ReaderProcess::readTable(const QString& databasePath,
                                                               const QString& tableName) const
{
    const QFileInfo file(databasePath);
    // These two cases are decided before any process is started.
    if (!file.exists())
        return missingFile(databasePath);
    if (file.isDir())
        return folderInstead(databasePath);

    QProcess process;
    ReaderLaunch launch(process, file.size());
    // The reader's error output is discarded and its input is empty; only its standard output is
    // read.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program_, leadingArguments_ + QStringList{file.absoluteFilePath(), tableName},
                  QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return fault(Fault::ReaderUnavailable,
                     QStringLiteral("No se puede iniciar el lector de bases de datos de Access («%1»).").arg(shown(program_)));
    if (!launch.confine())
        return unconfined(databasePath);

    const QDeadlineTimer deadline(timeLimitFor(file.size()));
    ProcessSource source(process, deadline);
    // The stream may not exceed 32 times the file's size plus 16 MiB: a 10 MiB file allows 336
    // MiB.
    const std::uint64_t byteLimit = std::uint64_t(file.size()) * 32 + (16u << 20);
    std::shared_ptr<const Table> table = readWireTable(source, byteLimit);

    // A failed decode while the process still runs means it is stuck or sending bad data, so it is
    // killed at once.
    if (!table && process.state() != QProcess::NotRunning) {
        process.kill();  // talking nonsense, or out of time
        process.waitForFinished(-1);
    } else {
        // Otherwise the process gets what is left of the deadline to exit; one still running after
        // that is killed and reported as never ending.
        process.waitForFinished(int(qMax<qint64>(deadline.remainingTime(), 0)));
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(-1);
            return neverEnded(databasePath);
        }
    }
    // Running out of time is reported even when the process exited afterwards.
    if (source.timedOut())
        return neverEnded(databasePath);

    // Only a normal exit is mapped; an end by a signal falls through to a damaged file.
    if (process.exitStatus() == QProcess::NormalExit) {
        switch (process.exitCode()) {
        case ReaderExit::Ok:
            // An Ok exit without a decoded table means the stream was bad, so it counts as a
            // damaged file.
            if (table)
                return table;
            break;
        case ReaderExit::FileMissing:
            return missingFile(databasePath);
        case ReaderExit::FileUnreadable:
            return fault(Fault::UnreadableFile, QStringLiteral("No se puede leer el archivo «%1».").arg(shown(databasePath)));
        case ReaderExit::Unconfined:
            return unconfined(databasePath);
        case ReaderExit::NoSuchTable:
            // Either another database or a damaged catalogue: the file cannot tell which.
            return fault(Fault::NoSuchTable,
                         QStringLiteral("El archivo «%1» no tiene la tabla «%2»: no es el catálogo de la biblioteca o está dañado.")
                             .arg(shown(databasePath), tableName));
        default:
            break;
        }
    }
    return damagedFile(databasePath);
}

}  // namespace jet
