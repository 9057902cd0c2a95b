// What saving a report as PDF and exporting the list as CSV leave on real folders that cannot take
// the file: a full disk (a small tmpfs filled up), a disk that fills while the file is written,
// a read-only one (a read-only mount), and a save the reader cancels. Each is told in the reader's
// terms, as the folder's own reason, and leaves no file behind and the file of that name as it was.
//
// The mounts are the test's own: it runs in a mount namespace of its own, made before anything
// else starts, so that nothing it mounts is seen outside or outlives it. Making one needs root (as
// CI runs); without it the test fails and says so.
#include "Database.h"
#include "ListExport.h"
#include "PreparedReport.h"
#include "RecordsText.h"
#include "ReportPdf.h"
#include "SaveFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/mount.h>
#include <sched.h>

#include <memory>
#include <optional>

using namespace reports;

namespace {

const QString sampleDb = QStringLiteral(VELK_TESTDATA "/velk-sample.mdb");
const QString booksTitle = QStringLiteral("VELK - Impresión de fichas de libros");
const QByteArray oldContents = "lo que había antes\n";
const QDate printDate(2024, 3, 5);
bool ownMountNamespace = false;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush();
}

// Fills the file system of the folder up to its last byte.
bool fillUp(const QString& folder)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("relleno")));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    const QByteArray byte(1, 'x');
    while (filler.write(byte) == 1 && filler.flush()) {
    }
    return true;
}

// The books of the sample, as a report and as a list: the whole catalogue `times` over, in an
// order whose first records are the shortest (so that the size told before the writing falls
// short of the file's, as it may with any list).
struct Books {
    std::shared_ptr<const PreparedReport> report;
    jet::RecordSet list;
};

std::optional<Books> books(int times, bool shortFirst)
{
    core::Result<PreparedReport> prepared =
        prepareReport(sampleDb, QDir(VELK_SAMPLE_DIR).filePath(QStringLiteral("libros.rpt")), QString());
    if (!prepared)
        return std::nullopt;
    PreparedReport report = std::move(prepared).value();
    const jet::RecordSet& all = report.records;
    int shortest = 0;
    const QChar separator = u';';
    for (int record = 0; record < all.recordCount(); ++record)
        if (data::csvSizeEstimate(jet::RecordSet(all.sharedTable(), std::make_shared<std::vector<int>>(1, all.tableRow(record))), separator)
            < data::csvSizeEstimate(jet::RecordSet(all.sharedTable(), std::make_shared<std::vector<int>>(1, all.tableRow(shortest))), separator))
            shortest = record;
    auto rows = std::make_shared<std::vector<int>>();
    if (shortFirst)
        rows->assign(1000, all.tableRow(shortest));
    for (int t = 0; t < times; ++t)
        for (int record = 0; record < all.recordCount(); ++record)
            rows->push_back(all.tableRow(record));
    report.records = jet::RecordSet(all.sharedTable(), rows);
    jet::RecordSet list = report.records;
    return Books{std::make_shared<const PreparedReport>(std::move(report)), list};
}

}  // namespace

class SavedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void folderThatCannotTakeTheFile_data();
    void folderThatCannotTakeTheFile();

private:
    bool mountSmallDisk(const QString& folder, const QString& size);
    QTemporaryDir dir_;
    QStringList mounted_;
};

void SavedFilesTest::initTestCase()
{
    QVERIFY2(ownMountNamespace, "the test needs a mount namespace of its own for its small disks: run it as root");
    QVERIFY(dir_.isValid());
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

void SavedFilesTest::cleanup()
{
    for (const QString& folder : std::as_const(mounted_))
        umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    mounted_.clear();
}

bool SavedFilesTest::mountSmallDisk(const QString& folder, const QString& size)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray options = QStringLiteral("size=%1,mode=0755").arg(size).toUtf8();
    if (mount("velk-prueba", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return false;
    mounted_ << folder;
    return true;
}

void SavedFilesTest::folderThatCannotTakeTheFile_data()
{
    QTest::addColumn<QString>("output");   // "pdf" or "csv"
    QTest::addColumn<QString>("trouble");  // "full", "fills", "read-only", "cancelled"
    for (const char* output : {"pdf", "csv"}) {
        QTest::addRow("%s, full disk", output) << output << "full";
        QTest::addRow("%s, read-only disk", output) << output << "read-only";
        QTest::addRow("%s, cancelled", output) << output << "cancelled";
    }
    QTest::newRow("csv, disk that fills while writing") << "csv" << "fills";
}

void SavedFilesTest::folderThatCannotTakeTheFile()
{
    QFETCH(QString, output);
    QFETCH(QString, trouble);
    const bool pdf = output == u"pdf";
    const std::optional<Books> catalogue = books(trouble == u"cancelled" ? (pdf ? 60 : 600) : trouble == u"fills" ? 20 : 2,
                                                 trouble == u"fills");
    QVERIFY(catalogue);
    const QString folder = dir_.filePath(QTest::currentDataTag());
    // A disk that fills while the list is written has room for the size told beforehand, not for
    // the whole file.
    const qint64 told = data::csvSizeEstimate(catalogue->list, u';');
    const qint64 whole = data::csvFile(catalogue->list, u';').size();
    QVERIFY(trouble != u"fills" || told + (64 << 10) < whole);
    QVERIFY(mountSmallDisk(folder, trouble == u"fills" ? QStringLiteral("%1k").arg((told + whole) / 2 / 1024)
                                                       : QStringLiteral("256m")));
    const QString path = QDir(folder).filePath(pdf ? QStringLiteral("informe.pdf") : QStringLiteral("lista.csv"));
    QVERIFY(writeFile(path, oldContents));
    if (trouble == u"full")
        QVERIFY(fillUp(folder));
    if (trouble == u"read-only")
        QVERIFY(mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    WorkMonitor monitor;
    std::optional<QString> message;  // none: the save ended without one
    bool done = false;
    std::unique_ptr<QThread> work(QThread::create([&] {
        if (pdf) {
            const auto written = writeReportPdf(ReportRun{catalogue->report, printDate, booksTitle, {}, 1}, path, monitor);
            if (!written)
                message = written.error().message;
            else
                done = written.value().end == ReportRenderer::End::Done;
        } else {
            const auto exported = catalog::exportCsv(catalogue->list, u';', path, monitor);
            if (!exported)
                message = exported.error().message;
            else
                done = exported.value();
        }
    }));
    work->start();
    if (trouble == u"cancelled") {
        const auto writing = [&] {
            return work->isFinished()
                   || (monitor.progress().done > 0 && monitor.progress().stage != WorkMonitor::Stage::FindingPages);
        };
        QVERIFY(QTest::qWaitFor(writing, 120000));
        monitor.cancel();
    }
    QVERIFY(work->wait(120000));

    QVERIFY(!done);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(readFile(path), oldContents);
    const Errand errand = pdf ? savingReport() : exportingList();
    if (trouble == u"cancelled") {
        QVERIFY2(!message, qPrintable(message.value_or(QString())));
        return;
    }
    QVERIFY(message);
    QVERIFY2(!message->contains(QStringLiteral("desconocido")), qPrintable(*message));
    if (trouble == u"fills") {
        // Told as the disk tells it once full, as it was when the write failed.
        QVERIFY(fillUp(folder));
        QCOMPARE(*message, writeFailure(folder, FolderRole::Target, QString(), errand).message);
    } else if (trouble == u"read-only") {
        QCOMPARE(*message, checkRoom(folder, FolderRole::Target, 0, errand).error().message);
    } else {  // full: told before a byte is written, with the size the file would take when it is known
        QCOMPARE(*message, checkRoom(folder, FolderRole::Target, pdf ? 0 : told, errand).error().message);
    }
}

int main(int argc, char* argv[])
{
    // Before any thread starts: the namespace is the whole process's.
    ownMountNamespace = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QApplication app(argc, argv);
    SavedFilesTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_saved_files.moc"
