/*
 * Finds the Access reader and asks it for its version. readerProgram tries the running program's
 * folder, then the private-files folder relative to it, and returns the first executable;
 * readerVersion runs a given program with --version and takes its trimmed standard output as the
 * answer, or an error naming the program.
 */
#include "ReaderProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace jet {

namespace {

// The reader's file name, with the system's suffix for programs.
const QString kReaderName = QStringLiteral(VELK_READER_NAME);

constexpr int kVersionTimeLimitMs = 10'000;

}  // namespace

QString readerProgram()
{
    // With no QCoreApplication there is no program folder: the bare name is left for QProcess to
    // look up.
    if (!QCoreApplication::instance())
        return kReaderName;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(kReaderName);
    const QString privateFiles =
        QDir::cleanPath(programFolder.filePath(QStringLiteral(VELK_READER_FROM_PROGRAM) + u'/' + kReaderName));
    for (const QString& candidate : {beside, privateFiles})
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return beside;
}

core::Result<QString> readerVersion(const QString& program)
{
    const QString shown = QDir::toNativeSeparators(program);
    QProcess process;
    // An empty standard input, so the reader cannot sit waiting on one.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {QStringLiteral("--version")}, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        return core::Error{QStringLiteral("No se puede iniciar el lector de bases de datos de Access («%1»).").arg(shown)};
    // Killed after the limit, the process ends with a crash status, so the check below turns it
    // into an error.
    if (!process.waitForFinished(kVersionTimeLimitMs)) {
        process.kill();
        process.waitForFinished(-1);
    }
    const QString answer = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || answer.isEmpty())
        return core::Error{QStringLiteral("El lector de bases de datos de Access («%1») no dice su versión.").arg(shown)};
    return answer;
}

}  // namespace jet
