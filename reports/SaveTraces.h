#pragma once
// What a save writes besides the file itself, and how none of it outlives the save. The parts of
// a PDF are painted in the system's temporary folder, under VELK's own names or, where the system
// allows, under none at all; the folder of the file then needs room for the file alone. While the
// file is written, a note in the temporary folder names it: the system keeps the file's passing
// copy beside it, which a save killed midway (a power cut, a kill) leaves behind on file systems
// that cannot hide it.
//
// At its next start VELK removes what such a save left: its parts, and a passing copy named in a
// note, only when they are VELK's own (its names, a copy never finished) and older than a day,
// so that a save under way in another VELK is never touched. A finished file is never removed.
#include <QString>

#include <memory>

class QTemporaryFile;

namespace reports {

// An open, empty file for one part, removed when it goes.
std::unique_ptr<QTemporaryFile> makePartFile();

// The note of a file being written, from its making until it goes.
class SaveNote {
public:
    explicit SaveNote(const QString& filePath);
    ~SaveNote();
    SaveNote(const SaveNote&) = delete;
    SaveNote& operator=(const SaveNote&) = delete;

private:
    std::unique_ptr<QTemporaryFile> note_;
};

// Removes what saves killed more than a day ago left behind.
void removeLeftoversOfSaves();

}  // namespace reports
