#include "ReportPdf.h"

#ifndef VELK_PDF_IN_ONE_PART
#include "PdfJoin.h"
#endif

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

int partsFor(const ReportRun& run, int pages)
{
    if (run.parts > 0)
        return std::clamp(run.parts, 1, pages);
    return std::clamp(std::min(QThread::idealThreadCount(), pages / kPagesPerPart), 1, kMostParts);
}

// The writer ends the file when it goes, after the last page.
ReportRenderer::Outcome writePages(QIODevice& device, const ReportRun& run, const Pagination& pages, int first, int end,
                                   WorkMonitor& monitor)
{
    ReportRenderer renderer(run.report, run.printDate);
    QPdfWriter writer(&device);
    writer.setTitle(run.title);
    writer.setCreator(QStringLiteral("VELK"));
    writer.setResolution(LayoutDevice::kDpi);
    renderer.applyPageSetup(&writer);
    return renderer.paintPages(&writer, pages, first, end, monitor);
}

#ifdef VELK_PDF_IN_ONE_PART
// This build has no joiner (see reports/CMakeLists.txt): a long report too is painted in one part.
core::Result<ReportRenderer::Outcome> writeInParts(QIODevice& file, const QString&, const ReportRun& run,
                                                   const Pagination& pages, int, WorkMonitor& monitor)
{
    return writePages(file, run, pages, 0, pages.pageCount(), monitor);
}
#else
// Paints the parts at once, the first on this thread, into passing files beside the PDF file, and
// joins them into `file`.
core::Result<ReportRenderer::Outcome> writeInParts(QIODevice& file, const QString& pdfPath, const ReportRun& run,
                                                   const Pagination& pages, int parts, WorkMonitor& monitor)
{
    const int count = pages.pageCount();
    const QFileInfo target(pdfPath);
    const QString partName = target.dir().filePath(QStringLiteral(".%1.parte-XXXXXX").arg(target.fileName()));
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    for (int part = 0; part < parts; ++part)
        if (!files.emplace_back(std::make_unique<QTemporaryFile>(partName))->open())
            return core::Error{QStringLiteral("no se puede crear un archivo temporal")};
    std::vector<ReportRenderer::Outcome> outcomes(std::size_t(parts), {ReportRenderer::End::DeviceFailed, 0});
    const auto writePart = [&](int part) {
        outcomes[std::size_t(part)] =
            writePages(*files[std::size_t(part)], run, pages, count * part / parts, count * (part + 1) / parts, monitor);
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int part = 1; part < parts; ++part) {
        threads.emplace_back(QThread::create(writePart, part));
        threads.back()->start();
    }
    writePart(0);
    for (const auto& thread : threads)
        thread->wait();

    for (const ReportRenderer::Outcome& outcome : outcomes)
        if (outcome.end != ReportRenderer::End::Done)
            return ReportRenderer::Outcome{outcome.end, 0};  // the parts go with `files`
    QList<QIODevice*> written;
    for (const auto& part : files)
        written << part.get();
    if (const core::Result<void> joined = joinPdfParts(written, file); !joined)
        return joined.error();
    return ReportRenderer::Outcome{ReportRenderer::End::Done, count};
}

#endif

}  // namespace

core::Result<ReportRenderer::Outcome> writeReportPdf(const ReportRun& run, const QString& pdfPath, WorkMonitor& monitor)
{
    const QString cannotWrite = QStringLiteral("No se puede escribir el archivo PDF «%1».").arg(QDir::toNativeSeparators(pdfPath));
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly))
        return core::Error{cannotWrite};
    Pagination pages = run.pages;
    if (!ReportRenderer(run.report, run.printDate).findAllPages(pages, monitor))
        return ReportRenderer::Outcome{ReportRenderer::End::Cancelled, 0};

    const int parts = partsFor(run, pages.pageCount());
    core::Result<ReportRenderer::Outcome> outcome =
        parts == 1 ? writePages(file, run, pages, 0, pages.pageCount(), monitor) : writeInParts(file, pdfPath, run, pages, parts, monitor);
    if (!outcome)
        return core::Error{cannotWrite.chopped(1) + QStringLiteral(": ") + outcome.error().message + u'.'};
    if (outcome.value().end == ReportRenderer::End::DeviceFailed)
        return core::Error{cannotWrite};
    if (outcome.value().end == ReportRenderer::End::Cancelled)
        return outcome;  // the passing file goes with `file`
    if (!file.commit())
        return core::Error{cannotWrite};
    return outcome;
}

}  // namespace reports
