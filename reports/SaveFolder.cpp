/*
 * Turns what the system says of a folder into messages for the reader, naming the folder (the
 * target or the system's temporary folder) and what the writing was for. folderState asks
 * QFileInfo and QStorageInfo, unless a test has set a function that answers instead. checkRoom
 * runs before a write with the size wanted, and writeFailure runs after a failed one. Both go
 * through refusal, which tries the causes in a fixed order: missing, read-only, no permission, no
 * room.
 */
#include "SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <optional>

namespace reports {
namespace {

std::function<FolderState(const QString&)>& stateForTests()
{
    // A function-local static is built on first use. It stays empty, so the system is asked, until
    // a test sets it.
    static std::function<FolderState(const QString&)> state;
    return state;
}

// Below this, a write that failed is taken to have found the disk full.
constexpr qint64 kNearlyFull = 1 << 20;

QString named(const QString& folder, FolderRole role)
{
    const QString shown = QDir::toNativeSeparators(folder);
    return role == FolderRole::Target ? QStringLiteral("la carpeta «%1»").arg(shown)
                                      : QStringLiteral("la carpeta temporal del sistema «%1»").arg(shown);
}

QString capitalized(QString text)
{
    // This assumes a non-empty text; named always starts with "la".
    text[0] = text[0].toUpper();
    return text;
}

QString size(qint64 bytes)
{
    // One decimal, counted in powers of 1024, in the reader's locale.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

core::Error noRoom(const QString& folder, FolderRole role, qint64 needed, qint64 free, const Errand& errand)
{
    const QString advice = role == FolderRole::Target ? QStringLiteral("Libere espacio o elija otra carpeta.")
                                                       : QStringLiteral("Libere espacio en ella.");
    // A size of 0 or less means the size is unknown, as with writeFailure, so the message leaves
    // out the figures.
    if (needed <= 0)
        return core::Error{QStringLiteral("No queda espacio en %1 para %2. %3").arg(named(folder, role), errand.doing, advice)};
    return core::Error{QStringLiteral("No queda espacio en %1 para %2: hacen falta %3 y quedan %4. %5")
                           .arg(named(folder, role), errand.doing, size(needed), size(free), advice)};
}

// The reason the state gives for not writing `bytes` more; none when it gives none.
std::optional<core::Error> refusal(const QString& folder, FolderRole role, qint64 bytes, qint64 nearlyFull,
                                   const Errand& errand)
{
    const FolderState state = folderState(folder);
    if (!state.exists)
        return core::Error{QStringLiteral("No existe %1.").arg(named(folder, role))};
    if (state.readOnly)
        return core::Error{QStringLiteral("%1 es de solo lectura: no se puede %2.%3")
                               .arg(capitalized(named(folder, role)), errand.doingThere,
                                    role == FolderRole::Target ? QStringLiteral(" Elija otra carpeta.") : QString())};
    if (!state.writable)
        return core::Error{QStringLiteral("No tiene permiso para escribir en %1.%2")
                               .arg(named(folder, role),
                                    role == FolderRole::Target ? QStringLiteral(" Elija otra carpeta.") : QString())};
    // A free space of -1 is unknown and skips this test. Otherwise both limits apply: with
    // nearlyFull at 1 (checkRoom), a free space of 0 refuses even a size of 0. After a failed
    // write, 500 KB free is under 1 MiB and is named as the cause.
    if (state.freeBytes >= 0 && (state.freeBytes < bytes || state.freeBytes < nearlyFull))
        return noRoom(folder, role, bytes, state.freeBytes, errand);
    return std::nullopt;
}

}  // namespace

FolderState folderState(const QString& folder)
{
    if (stateForTests())
        return stateForTests()(folder);
    const QFileInfo info(folder);
    // A missing path or a plain file gives the default state, in which exists is false.
    if (!info.isDir())
        return {};
    const QStorageInfo storage(folder);
    // When the storage cannot be read, readOnly is false and the free space is -1 (unknown).
    return {true, storage.isValid() && storage.isReadOnly(), info.isWritable(),
            storage.isValid() ? storage.bytesAvailable() : -1};
}

void setFolderStateForTests(std::function<FolderState(const QString&)> state)
{
    stateForTests() = std::move(state);
}

Errand savingReport()
{
    return {QStringLiteral("guardar el informe"), QStringLiteral("guardar allí el informe")};
}

Errand exportingList()
{
    return {QStringLiteral("exportar la lista"), QStringLiteral("exportar allí la lista")};
}

Errand preparingPrint()
{
    return {QStringLiteral("preparar la impresión"), QStringLiteral("preparar allí la impresión")};
}

core::Result<void> checkRoom(const QString& folder, FolderRole role, qint64 bytes, const Errand& errand)
{
    // With a threshold of 1, only the free space itself and the bytes asked for decide the room.
    if (std::optional<core::Error> refused = refusal(folder, role, bytes, 1, errand))
        return *refused;
    return {};
}

core::Error writeFailure(const QString& folder, FolderRole role, const QString& otherwise, const Errand& errand)
{
    // Passing 0 bytes means only a nearly full disk counts, and the message carries no figures.
    if (std::optional<core::Error> refused = refusal(folder, role, 0, kNearlyFull, errand))
        return *refused;
    return core::Error{otherwise};
}

}  // namespace reports
