// One shared decoded copy per file and table, read again only when the file on disk changed
// (replaced, rewritten, touched), so that another program's change shows at the next load.
#include "ReaderFixtures.h"
#include "TableCache.h"

#include <QTest>

#include <chrono>
#include <filesystem>

using namespace jet;
using namespace readerfixtures;

class TestTableCache : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString path;

    std::shared_ptr<const Table> load(const QString& table, const QString& file = {})
    {
        const auto read = loadTable(file.isEmpty() ? path : file, table);
        return read.has_value() ? read.value() : nullptr;
    }

private slots:
    void init()
    {
        path = dir.filePath(QStringLiteral("VELK.mdb"));
        QFile::remove(path);
        QVERIFY(QFile::copy(fixture("velk-sample.mdb"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void unchangedFileSharesOneCopy()
    {
        const auto first = load(QStringLiteral("Libros"));
        QVERIFY(first);
        QCOMPARE(load(QStringLiteral("Libros")), first);
        QCOMPARE(load(QStringLiteral("LIBROS")), first);
        const auto revistas = load(QStringLiteral("Revistas"));
        QVERIFY(revistas && revistas != first);
        QCOMPARE(load(QStringLiteral("Revistas")), revistas);
    }

    void samePathsShareOneCopy()
    {
        const auto first = load(QStringLiteral("Siglas"));
        QVERIFY(first);
        QCOMPARE(load(QStringLiteral("Siglas"), dir.path() + QStringLiteral("/./VELK.mdb")), first);
        const QString link = dir.filePath(QStringLiteral("enlace.mdb"));
        QFile::remove(link);
#ifdef Q_OS_WIN
        // QFile::link makes a shortcut on Windows, which leads to the file only in Explorer.
        std::error_code error;
        std::filesystem::create_symlink(path.toStdU16String(), link.toStdU16String(), error);
        if (error)
            QSKIP("Windows lets only administrators, and anyone in developer mode, make a symbolic link");
#else
        QVERIFY(QFile::link(path, link));
#endif
        QCOMPARE(load(QStringLiteral("Siglas"), link), first);
    }

    void replacedFileIsReadAgain()
    {
        const auto before = load(QStringLiteral("Libros"));
        QVERIFY(before);
        QCOMPARE(before->rowCount(), 66);
        // Another program puts a new file in its place, as a save does.
        const QString fresh = dir.filePath(QStringLiteral("nuevo.mdb"));
        QFile::remove(fresh);
        QVERIFY(QFile::copy(fixture("velk-empty.mdb"), fresh));
        std::error_code error;
        std::filesystem::rename(fresh.toStdU16String(), path.toStdU16String(), error);  // replaces on Windows too
        QVERIFY2(!error, error.message().c_str());
        const auto after = load(QStringLiteral("Libros"));
        QVERIFY(after);
        QVERIFY(after != before);
        QCOMPARE(after->rowCount(), 0);
        QCOMPARE(before->rowCount(), 66);  // the old snapshot stays as it was
        QCOMPARE(load(QStringLiteral("Libros")), after);
    }

    void fileRewrittenInPlaceIsReadAgain()
    {
        const auto before = load(QStringLiteral("Libros"));
        QVERIFY(before);
        QVERIFY(before->columnIndex(u"Art de periódico") >= 0);
        // Same size, same inode: only the contents and the modification time change.
        QVERIFY(writeFile(path, contents(fixture("velk-artperiodico.mdb"))));
        const auto after = load(QStringLiteral("Libros"));
        QVERIFY(after && after != before);
        QVERIFY(after->columnIndex(u"Artperiódico") >= 0);
    }

    void touchedFileIsReadAgain()
    {
        const auto before = load(QStringLiteral("Siglas"));
        QVERIFY(before);
        const std::filesystem::path file(path.toStdU16String());
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::seconds(60));
        const auto after = load(QStringLiteral("Siglas"));
        QVERIFY(after && after != before);
        QCOMPARE(after->rowCount(), before->rowCount());
    }

    void removedFileIsAnError()
    {
        QVERIFY(load(QStringLiteral("Siglas")));
        QVERIFY(QFile::remove(path));
        const auto read = loadTable(path, QStringLiteral("Siglas"));
        QVERIFY(!read.has_value());
        QVERIFY(read.error().message.startsWith(QStringLiteral("No se encuentra el archivo")));
    }
};

QTEST_GUILESS_MAIN(TestTableCache)
#include "tst_tablecache.moc"
