// What saves killed midway leave behind is removed at the next start, and only that: VELK's own
// parts in the temporary folder and the unfinished passing copy beside a file a note names, once
// a day old. Anything younger (another VELK may be saving now), anything not VELK's, and any
// finished file stays.
#include "SaveTraces.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using namespace reports;

namespace {

bool writeFile(const QString& path, const QByteArray& contents, int daysOld)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.flush())
        return false;
    return file.setFileTime(QDateTime::currentDateTime().addDays(-daysOld), QFileDevice::FileModificationTime);
}

// The system's temporary folder for this process: TMPDIR where POSIX, TMP on Windows.
#ifdef Q_OS_WIN
const char* const kTemporaryVariable = "TMP";
#else
const char* const kTemporaryVariable = "TMPDIR";
#endif

QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

}  // namespace

class SaveTracesTest : public QObject {
    Q_OBJECT
private slots:
    void removesWhatKilledSavesLeft();
    void savesLeaveNothingOfTheirOwn();
};

void SaveTracesTest::removesWhatKilledSavesLeft()
{
    QTemporaryDir temporary, documents;
    QVERIFY(temporary.isValid() && documents.isValid());
    qputenv(kTemporaryVariable, QFile::encodeName(QDir::toNativeSeparators(temporary.path())));
    const QString target = documents.filePath(QStringLiteral("informe.pdf"));
    const QByteArray finished = "%PDF-1.4\n... las páginas ...\n%%EOF\n";
    const QByteArray unfinished = "%PDF-1.4\n... la mitad de las páginas";

    // The temporary folder: two old parts, a young one, an old note naming the file, and files of others.
    QVERIFY(writeFile(temporary.filePath(QStringLiteral("velk-parte-AbCdEf.pdf")), unfinished, 3));
    QVERIFY(writeFile(temporary.filePath(QStringLiteral("velk-parte-GhIjKl.pdf")), QByteArray(), 2));
    QVERIFY(writeFile(temporary.filePath(QStringLiteral("velk-parte-MnOpQr.pdf")), unfinished, 0));
    QVERIFY(writeFile(temporary.filePath(QStringLiteral("velk-guardando-StUvWx.txt")), target.toUtf8(), 2));
    QVERIFY(writeFile(temporary.filePath(QStringLiteral("velk-parte-de-otro.pdf")), unfinished, 3));
    QVERIFY(writeFile(temporary.filePath(QStringLiteral("otro-programa.tmp")), unfinished, 3));
    // Beside the file: the file itself, an old empty passing copy, an old half-written one, a
    // young one, an old finished one, and files of the owner's whose names only look alike.
    QVERIFY(writeFile(target, finished, 5));
    QVERIFY(writeFile(target + QStringLiteral(".aBcDeF"), QByteArray(), 2));
    QVERIFY(writeFile(target + QStringLiteral(".gHiJkL"), unfinished, 2));
    QVERIFY(writeFile(target + QStringLiteral(".mNoPqR"), QByteArray(), 0));
    QVERIFY(writeFile(target + QStringLiteral(".sTuVwX"), finished, 2));
    QVERIFY(writeFile(target + QStringLiteral(".copia"), QByteArray(), 2));
    QVERIFY(writeFile(documents.filePath(QStringLiteral("notas.txt.aBcDeF")), QByteArray(), 2));

    removeLeftoversOfSaves();

    QCOMPARE(filesIn(temporary.path()),
             QStringList({"otro-programa.tmp", "velk-parte-MnOpQr.pdf", "velk-parte-de-otro.pdf"}));
    QCOMPARE(filesIn(documents.path()), QStringList({"informe.pdf", "informe.pdf.copia", "informe.pdf.mNoPqR",
                                                     "informe.pdf.sTuVwX", "notas.txt.aBcDeF"}));
    qunsetenv(kTemporaryVariable);
}

// While a file is written its note stands in the temporary folder (a killed save can be found by
// it); a part may have no name at all where the system allows it. Both go with the save.
void SaveTracesTest::savesLeaveNothingOfTheirOwn()
{
    QTemporaryDir temporary;
    qputenv(kTemporaryVariable, QFile::encodeName(QDir::toNativeSeparators(temporary.path())));
    {
        const std::unique_ptr<QTemporaryFile> part = makePartFile();
        QVERIFY(part);
        QCOMPARE(part->write("%PDF-1.4"), 8);
        const QString file = QFileInfo(QStringLiteral("/documentos/informe.pdf")).absoluteFilePath();
        const SaveNote note(file);
        const QStringList notes = filesIn(temporary.path()).filter(QStringLiteral("velk-guardando-"));
        QCOMPARE(notes.size(), 1);
        QFile written(QDir(temporary.path()).filePath(notes.first()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), file.toUtf8());
    }
    QCOMPARE(filesIn(temporary.path()), QStringList());
    qunsetenv(kTemporaryVariable);
}

QTEST_MAIN(SaveTracesTest)
#include "tst_save_traces.moc"
