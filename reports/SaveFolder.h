#pragma once
// Whether a file can be written in a folder, and why not, in the reader's terms: a read-only
// folder, one the reader may not write in, or one without room. Asked before a save writes
// anything (with the file's size once it is known) and again after a write fails, so that the
// message names the cause rather than what it broke further on.
#include "Result.h"

#include <QString>

#include <functional>

namespace reports {

// What the system says of a folder.
struct FolderState {
    bool exists = false;
    bool readOnly = false;   // the whole file system, as a CD or a locked memory card
    bool writable = false;   // the reader may create files in it
    qint64 freeBytes = -1;   // room left for the reader; -1 when unknown
};

FolderState folderState(const QString& folder);
// Tests stand in for the system (a full disk, a read-only one); an empty function restores it.
void setFolderStateForTests(std::function<FolderState(const QString&)> state);

// The folder a save writes in, or the system's temporary folder where its parts are painted.
enum class FolderRole { Target, Temporary };

// What the writing is for, as the messages say it: "para guardar el informe", "no se puede
// guardar allí el informe".
struct Errand {
    QString doing;       // "guardar el informe"
    QString doingThere;  // "guardar allí el informe"
};
Errand savingReport();
Errand exportingList();
Errand preparingPrint();

// Fails with the reason when `bytes` more cannot be written in the folder (0: nothing known yet
// but that something will be).
core::Result<void> checkRoom(const QString& folder, FolderRole role, qint64 bytes, const Errand& errand = savingReport());

// Why a write in the folder failed, as far as the folder tells; `otherwise` when it tells nothing.
core::Error writeFailure(const QString& folder, FolderRole role, const QString& otherwise,
                         const Errand& errand = savingReport());

}  // namespace reports
