/*
 * Helpers shared by the benchmark programs: CPU times from getrusage, medians, resident kilobytes
 * from /proc/self/status, a program's wall seconds, the catalogue unpacked once from its gzip
 * archive through runProgram, and a merged, whole-file write of the figures JSON.
 */
#include "BenchFigures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace bench {

namespace {

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

}  // namespace

CpuTimes cpuTimes()
{
    rusage self {}, children {};
    getrusage(RUSAGE_SELF, &self);
    // Children count only once they have ended and been waited for, so callers read this around
    // finished runs.
    getrusage(RUSAGE_CHILDREN, &children);
    return {seconds(self.ru_utime) + seconds(self.ru_stime), seconds(children.ru_utime) + seconds(children.ru_stime)};
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An odd count takes the middle value and an even count averages the two around it: {3,1,2}
    // gives 2, {4,1,3,2} gives 2.5, and no values give 0.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

long residentKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

double runProgram(const QString& program, const QStringList& arguments, const QString& outputFile)
{
    QProcess process;
    process.setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    // There is no timeout, so a program that never ends blocks the caller.
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return -1;
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    // A crash or a nonzero exit code turns the time into -1.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? elapsed : -1;
}

namespace {

// The catalogue of a gzip archive, unpacked once into the build tree as `name`.
QString unpacked(const QString& archive, const QString& name, bool* failed)
{
    *failed = false;
    // A missing archive is not a failure: *failed stays false and the caller measures nothing.
    if (!QFileInfo::exists(archive)) {
        std::printf("No está el archivo de prueba %s: no hay nada que medir con él.\n", qPrintable(archive));
        return {};
    }
    const QString file = QStringLiteral(VELK_BENCH_DIR "/") + name;
    if (QFileInfo(file).size() > 0)
        return file;
    QDir().mkpath(QStringLiteral(VELK_BENCH_DIR));
    // gzip writes to a side file that is renamed only on success, so an interrupted unpacking
    // never leaves a partial catalogue that the size check above would accept.
    const QString partial = file + QStringLiteral(".part");
    std::printf("Descomprimiendo %s...\n", qPrintable(archive));
    if (runProgram(QStringLiteral("gzip"), {QStringLiteral("-dc"), archive}, partial) < 0 || !QFile::rename(partial, file)) {
        QFile::remove(partial);
        std::printf("No se pudo descomprimir %s.\n", qPrintable(archive));
        *failed = true;
        return {};
    }
    return file;
}

}  // namespace

QString benchCatalogue(bool* failed)
{
    return unpacked(QStringLiteral(VELK_BENCH_ARCHIVE), QStringLiteral("velk-bench-50k.mdb"), failed);
}

QString benchCatalogue250k(bool* failed)
{
    return unpacked(QStringLiteral(VELK_BENCH_ARCHIVE_250K), QStringLiteral("velk-bench-250k.mdb"), failed);
}

QString figuresFile()
{
    return QStringLiteral(VELK_BENCH_DIR "/figures.json");
}

bool updateFigures(const Figures& figures)
{
    QJsonObject all;
    QFile existing(figuresFile());
    // A missing file leaves the object empty, so only these figures are written.
    if (existing.open(QIODevice::ReadOnly))
        all = QJsonDocument::fromJson(existing.readAll()).object();
    existing.close();
    for (const auto& [key, value] : figures)
        all.insert(key, value);
    QDir().mkpath(QStringLiteral(VELK_BENCH_DIR));
    // Written whole or not at all: a benchmark stopped halfway leaves the other program's figures.
    QSaveFile out(figuresFile());
    // Each step runs only if the one before succeeded, and any failure returns false with the old
    // file left as it was.
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(all).toJson()) >= 0 && out.commit();
}

}  // namespace bench
