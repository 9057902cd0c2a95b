#include "SaveTraces.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace reports {
namespace {

// QTemporaryFile puts six letters or digits in place of the Xs.
const QString kPartTemplate = QStringLiteral("velk-parte-XXXXXX.pdf");
const QString kNoteTemplate = QStringLiteral("velk-guardando-XXXXXX.txt");

bool matches(const QString& pattern, const QString& name)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(name).hasMatch();
}

bool isPart(const QString& name)
{
    return matches(QStringLiteral("velk-parte-[A-Za-z0-9]{6}\\.pdf"), name);
}

bool isNote(const QString& name)
{
    return matches(QStringLiteral("velk-guardando-[A-Za-z0-9]{6}\\.txt"), name);
}

bool olderThanADay(const QFileInfo& entry)
{
    return entry.lastModified() < QDateTime::currentDateTime().addDays(-1);
}

// A file of the temporary folder that this user's VELK made: another user's is theirs.
bool ownFile(const QFileInfo& entry)
{
    if (entry.isSymLink() || !entry.isFile())
        return false;
#ifdef Q_OS_UNIX
    return entry.ownerId() == ::getuid();
#else
    return true;  // the temporary folder is the user's own
#endif
}

// The passing copy of a file that was never finished: empty, or a PDF without its end.
bool unfinishedCopy(const QFileInfo& entry)
{
    if (entry.isSymLink() || !entry.isFile())
        return false;
    if (entry.size() == 0)
        return true;
    QFile copy(entry.filePath());
    if (!copy.open(QIODevice::ReadOnly) || copy.read(5) != "%PDF-")
        return false;
    copy.seek(std::max<qint64>(0, copy.size() - 1024));
    return !copy.readAll().contains("%%EOF");
}

// The passing copies beside the file a note names: the file's name, a dot and six letters or
// digits, as the system's saving makes them.
void removePassingCopies(const QString& filePath)
{
    const QFileInfo file(filePath);
    if (file.fileName().isEmpty())
        return;
    const QString copyPattern = QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}");
    for (const QFileInfo& entry : file.dir().entryInfoList(QDir::Files | QDir::Hidden)) {
        if (matches(copyPattern, entry.fileName()) && olderThanADay(entry) && unfinishedCopy(entry))
            QFile::remove(entry.filePath());
    }
}

}  // namespace

// Where the system allows it, the part has no name at all until asked for one: then nothing of it
// can outlive the save.
std::unique_ptr<QTemporaryFile> makePartFile()
{
    auto part = std::make_unique<QTemporaryFile>(QDir::temp().filePath(kPartTemplate));
    if (!part->open())
        return nullptr;
    return part;
}

SaveNote::SaveNote(const QString& filePath) : note_(std::make_unique<QTemporaryFile>(QDir::temp().filePath(kNoteTemplate)))
{
    // Without a note the save goes on: only the tidying after a killed one would miss it. The
    // note must have a name (the system may make a temporary file without one until asked).
    if (note_->open()) {
        note_->write(QFileInfo(filePath).absoluteFilePath().toUtf8());
        note_->flush();
        [[maybe_unused]] const QString named = note_->fileName();
    }
}

SaveNote::~SaveNote() = default;

void removeLeftoversOfSaves()
{
    const QDir temporary = QDir::temp();
    for (const QFileInfo& entry : temporary.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!(isPart(entry.fileName()) || isNote(entry.fileName())) || !ownFile(entry) || !olderThanADay(entry))
            continue;
        if (isNote(entry.fileName())) {
            QFile note(entry.filePath());
            if (note.open(QIODevice::ReadOnly))
                removePassingCopies(QString::fromUtf8(note.readAll()));
        }
        QFile::remove(entry.filePath());
    }
}

}  // namespace reports
