/*
 * Writes a report to a PDF file in two stages. First the pages are painted into temporary part
 * files, on several threads when the report is long enough. Then they are copied or joined into a
 * QSaveFile at the target path, which takes the file's name only when it is committed. All pages
 * are found before painting, so every part sees the final count. The target folder's room is
 * checked before any work and again against the parts' real size. WatchedOutput records failed
 * writes, and each stage checks it before going on.
 */
#include "ReportPdf.h"

#ifndef VELK_PDF_IN_ONE_PART
#include "PdfJoin.h"
#endif
#include "SaveFolder.h"
#include "SaveTraces.h"
#include "WatchedOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <vector>

namespace reports {
namespace {

// Below this many pages to a part, a second thread costs more than it saves.
constexpr int kPagesPerPart = 64;
constexpr int kMostParts = 4;

// Example: 300 pages on 8 cores give min(8, 300 / 64 = 4) = 4 parts; 100 pages give 1; 10 pages
// give 0, raised to 1.
int partsFor(const ReportRun& run, int pages)
{
#ifdef VELK_PDF_IN_ONE_PART
    // This build has no joiner (see reports/CMakeLists.txt): a long report too is painted in one part.
    Q_UNUSED(run);
    Q_UNUSED(pages);
    return 1;
#else
    // A part count set on the run overrides the estimate, within 1 to the number of pages.
    if (run.parts > 0)
        return std::clamp(run.parts, 1, pages);
    return std::clamp(std::min(QThread::idealThreadCount(), pages / kPagesPerPart), 1, kMostParts);
#endif
}

// The parts of the file, each painted into a file of its own in the system's temporary folder.
struct Parts {
    // Each part file is owned here and lives as long as the Parts does.
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    bool writeFailed = false;

    // The parts' total size, taken as the room the final file will need.
    qint64 bytes() const
    {
        qint64 total = 0;
        for (const auto& file : files)
            total += file->size();
        return total;
    }
};

// Paints the parts at once, the first on this thread.
ReportRenderer::End paintParts(Parts& parts, const ReportRun& run, const Pagination& pages, int count, WorkMonitor& monitor)
{
    const int pageCount = pages.pageCount();
    for (int part = 0; part < count; ++part) {
        // If a part file cannot be made, this stops before any thread starts.
        parts.files.push_back(makePartFile());
        if (!parts.files.back()) {
            parts.writeFailed = true;
            return ReportRenderer::End::DeviceFailed;
        }
    }
    // A part that never reports counts as DeviceFailed. Failures are held as char rather than bool
    // because threads write separate elements at once, which vector<bool>'s packed bits cannot
    // take safely.
    std::vector<ReportRenderer::Outcome> outcomes(std::size_t(count), {ReportRenderer::End::DeviceFailed, 0});
    std::vector<char> failures(std::size_t(count), 0);
    const auto writePart = [&](int part) {
        QTemporaryFile& file = *parts.files[std::size_t(part)];
        bool failed = false;
        outcomes[std::size_t(part)] =
            writePdfPages(file, run, pages, pageCount * part / count, pageCount * (part + 1) / count, monitor, &failed);
        // A failed flush counts as a write failure just as a refused write does.
        failures[std::size_t(part)] = failed || !file.flush();
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int part = 1; part < count; ++part) {
        // The lambda captures locals by reference, which holds because every thread is waited for
        // before this function returns.
        threads.emplace_back(QThread::create(writePart, part));
        threads.back()->start();
    }
    writePart(0);
    // No result is read until all threads have ended.
    for (const auto& thread : threads)
        thread->wait();

    // A write failure comes before any other end; otherwise the first part that did not finish
    // gives the end, for example Cancelled.
    parts.writeFailed = std::any_of(failures.begin(), failures.end(), [](char failed) { return failed != 0; });
    for (const ReportRenderer::Outcome& outcome : outcomes)
        if (outcome.end != ReportRenderer::End::Done)
            return parts.writeFailed ? ReportRenderer::End::DeviceFailed : outcome.end;
    return parts.writeFailed ? ReportRenderer::End::DeviceFailed : ReportRenderer::End::Done;
}

// One part goes into the file as it is; several are joined into it.
core::Result<void> writeParts(const Parts& parts, QIODevice& out, WorkMonitor& monitor)
{
    if (parts.files.size() == 1) {
        QTemporaryFile& part = *parts.files.front();
        // The writer left the part positioned at its end, so it is read again from the start.
        if (!part.seek(0))
            return core::Error{QStringLiteral("no se pudieron leer las páginas ya preparadas")};
        // The part is copied in 1 MiB blocks. A cancel stops the copy without an error, and the
        // caller checks for the cancel itself.
        while (!part.atEnd() && !monitor.cancelled())
            if (out.write(part.read(1 << 20)) < 0)
                return core::Error{QStringLiteral("no se pudo escribir el archivo")};
        return {};
    }
#ifdef VELK_PDF_IN_ONE_PART
    return core::Error{QStringLiteral("esta versión no puede reunir las partes del documento")};
#else
    QList<QIODevice*> written;
    for (const auto& part : parts.files)
        written << part.get();
    return joinPdfParts(written, out);
#endif
}

}  // namespace

ReportRenderer::Outcome writePdfPages(QIODevice& device, const ReportRun& run, const Pagination& pages, int first, int end,
                                      WorkMonitor& monitor, bool* writeFailed)
{
    ReportRenderer::Outcome outcome{ReportRenderer::End::DeviceFailed, 0};
    WatchedOutput watched(device, monitor);
    {
        // The writer ends the file when it goes, after the last page.
        ReportRenderer renderer(run.report, run.printDate, run.page);
        QPdfWriter writer(&watched);
        writer.setTitle(run.title);
        writer.setCreator(QStringLiteral("VELK"));
        // The same resolution as the layout units, so the pages are painted at the size they were
        // paginated at.
        writer.setResolution(LayoutDevice::kDpi);
        renderer.applyPageSetup(&writer);
        outcome = renderer.paintPages(&writer, pages, first, end, monitor);
    }
    // This is read after the block so that the writes the writer makes when it goes are counted
    // too.
    if (writeFailed)
        *writeFailed = watched.failed();
    if (watched.failed())
        outcome.end = ReportRenderer::End::DeviceFailed;
    return outcome;
}

core::Result<ReportRenderer::Outcome> writeReportPdf(const ReportRun& run, const QString& pdfPath, WorkMonitor& monitor)
{
    const QString cannotWrite = QStringLiteral("No se puede escribir el archivo PDF «%1».").arg(QDir::toNativeSeparators(pdfPath));
    const QString folder = QFileInfo(pdfPath).absolutePath();
    const QString temporary = QDir::tempPath();
    // What the folders tell at once is told before any work.
    if (const core::Result<void> ready = checkRoom(folder, FolderRole::Target, 0); !ready)
        return ready.error();
    if (const core::Result<void> ready = checkRoom(temporary, FolderRole::Temporary, 0); !ready)
        return ready.error();

    // The run's pagination is copied and completed here; the run itself is left unchanged.
    Pagination pages = run.pages;
    if (!ReportRenderer(run.report, run.printDate, run.page).findAllPages(pages, monitor))
        return ReportRenderer::Outcome{ReportRenderer::End::Cancelled, 0};
    Parts parts;
    const ReportRenderer::End painted = paintParts(parts, run, pages, partsFor(run, pages.pageCount()), monitor);
    // This is checked before the end, because a failed write also makes it DeviceFailed, and the
    // fault lies in the temporary folder.
    if (parts.writeFailed)
        return writeFailure(temporary, FolderRole::Temporary, cannotWrite);
    if (painted != ReportRenderer::End::Done)
        return ReportRenderer::Outcome{painted, 0};  // the parts go with `parts`

    // The file takes about as much room as its parts.
    if (const core::Result<void> room = checkRoom(folder, FolderRole::Target, parts.bytes()); !room)
        return room.error();
    monitor.report(WorkMonitor::Stage::Writing, pages.pageCount(), pages.pageCount());
    const SaveNote note(pdfPath);
    // QSaveFile writes beside the target and renames on commit, so the old file stays as it was
    // until then.
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(folder, FolderRole::Target, cannotWrite);
    WatchedOutput out(file, monitor);
    const core::Result<void> written = writeParts(parts, out, monitor);
    if (out.failed())
        return writeFailure(folder, FolderRole::Target, cannotWrite);
    if (monitor.cancelled())
        return ReportRenderer::Outcome{ReportRenderer::End::Cancelled, 0};  // the passing copy goes with `file`
    if (!written)
        return core::Error{cannotWrite.chopped(1) + QStringLiteral(": ") + written.error().message + u'.'};
    if (!file.commit())
        return writeFailure(folder, FolderRole::Target, cannotWrite);
    return ReportRenderer::Outcome{ReportRenderer::End::Done, pages.pageCount()};
}

}  // namespace reports
