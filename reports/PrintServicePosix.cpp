#include "PrintService.h"

#include "LayoutDevice.h"
#include "SaveFolder.h"
#include "SaveTraces.h"
#include "WatchedOutput.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace reports {
namespace {

// Qt keeps the CUPS options that its print dialog chose (the job options and the printer's own) as
// this property of the printer's engine, names and values in turn (QtPrintSupport's qcups_p.h).
constexpr auto kDialogCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
// The dialog's free "Páginas" field also sets this option, for CUPS to pick the pages; the pages
// handed over are already those chosen, and CUPS must not pick again among them.
const QString kPageRanges = QStringLiteral("page-ranges");

constexpr qint64 kChunk = 256 * 1024;

class CupsOptions {
public:
    CupsOptions() = default;
    CupsOptions(const CupsOptions&) = delete;
    CupsOptions& operator=(const CupsOptions&) = delete;
    ~CupsOptions() { cupsFreeOptions(count_, options_); }

    void add(const QString& name, const QString& value)
    {
        count_ = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// What Qt's own CUPS print engine sends with a job, but for the range of pages.
void addJobOptions(CupsOptions& options, QPrinter& printer)
{
    options.add(QStringLiteral("media"), printer.pageLayout().pageSize().key());
    if (printer.copyCount() > 1) {
        options.add(QStringLiteral("copies"), QString::number(printer.copyCount()));
        if (printer.collateCopies())
            options.add(QStringLiteral("Collate"), QStringLiteral("True"));
    }
    const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.add(QStringLiteral("sides"), QStringLiteral("one-sided"));
        break;
    case QPrinter::DuplexAuto:
        options.add(QStringLiteral("sides"), portrait ? QStringLiteral("two-sided-long-edge") : QStringLiteral("two-sided-short-edge"));
        break;
    case QPrinter::DuplexLongSide:
        options.add(QStringLiteral("sides"), QStringLiteral("two-sided-long-edge"));
        break;
    case QPrinter::DuplexShortSide:
        options.add(QStringLiteral("sides"), QStringLiteral("two-sided-short-edge"));
        break;
    }
    if (!portrait)
        options.add(QStringLiteral("landscape"), QString());
    const QStringList chosen = printer.printEngine()->property(kDialogCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        if (chosen[i] != kPageRanges)
            options.add(chosen[i], chosen[i + 1]);
}

bool printerInstalled(const QByteArray& name)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    cupsFreeDests(dest ? 1 : 0, dest);
    return dest != nullptr;
}

// What CUPS's last answer on this thread says became of the job.
JobFate lastAnswer(const QByteArray& printer)
{
    const ipp_status_t status = cupsLastError();
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return refused(Refusal::NotAccepting);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return refused(Refusal::NotInstalled);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return refused(Refusal::NoPermission);
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_INFO_NEEDED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_CLOSED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_LIMIT_REACHED:
    case IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED:
        return refused(Refusal::OverLimit);
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return refused(Refusal::FormatNotTaken);
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
        return refused(Refusal::TooBig);
    case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
    case IPP_STATUS_ERROR_CONFLICTING:
        return refused(Refusal::SettingsNotTaken);
    default:
        break;
    }
    // A service that cannot be reached is told as a failure of the connection, as is a printer
    // removed meanwhile: asked again, they tell apart.
    if (!printServiceRunning())
        return {JobFate::Kind::ServiceDown, {}};
    if (!printerInstalled(printer))
        return refused(Refusal::NotInstalled);
    return {JobFate::Kind::Failed,
            QStringLiteral("el servicio de impresión no aceptó el trabajo (respuesta %1)").arg(int(status), 4, 16, QChar(u'0'))};
}

// Whether the printer is stopped: it takes jobs into its queue, where they wait.
bool printerStopped(const QByteArray& name)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return stopped;
}

// Hands the painted file over as a job, and withdraws it when the reader cancels meanwhile.
JobFate handOver(QIODevice& pdf, QPrinter& printer, WorkMonitor& monitor)
{
    // A printer's instance ("PDF/borrador") has the settings the dialog already applied.
    const QByteArray name = printer.printerName().section(u'/', 0, 0).toUtf8();
    const QByteArray title = printer.docName().toUtf8();
    CupsOptions options;
    addJobOptions(options, printer);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), options.count(), options.options());
    if (job == 0)
        return lastAnswer(name);
    const auto withdraw = [&](JobFate fate) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fate;
    };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return withdraw(lastAnswer(name));
    if (!pdf.seek(0))
        return withdraw({JobFate::Kind::Failed, QStringLiteral("no se pudieron leer las páginas ya preparadas")});
    monitor.report(WorkMonitor::Stage::Writing, 0, int(std::min<qint64>(pdf.size() / kChunk + 1, INT_MAX)));
    for (int chunk = 1; !pdf.atEnd(); ++chunk) {
        if (monitor.cancelled())
            return withdraw({JobFate::Kind::Cancelled, {}});
        const QByteArray data = pdf.read(kChunk);
        if (data.isEmpty() || cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE)
            return withdraw(data.isEmpty() ? JobFate{JobFate::Kind::Failed, QStringLiteral("no se pudieron leer las páginas ya preparadas")}
                                           : lastAnswer(name));
        monitor.report(WorkMonitor::Stage::Writing, chunk, monitor.progress().total);
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return withdraw(lastAnswer(name));
    if (printerStopped(name))
        return {JobFate::Kind::Waiting, {}};
    return {JobFate::Kind::Sent, {}};
}

}  // namespace

JobFate printThroughService(QPrinter& printer, const PagePainter& paint, WorkMonitor& monitor)
{
    const QString temporary = QDir::tempPath();
    const auto cannotPrepare = [&](const core::Error& error) {
        QString reason = error.message;
        reason[0] = reason[0].toLower();
        return JobFate{JobFate::Kind::Failed, reason.chopped(1)};
    };
    if (const core::Result<void> ready = checkRoom(temporary, FolderRole::Temporary, 0, preparingPrint()); !ready)
        return cannotPrepare(ready.error());
    const std::unique_ptr<QTemporaryFile> file = makePartFile();
    if (!file)
        return cannotPrepare(writeFailure(temporary, FolderRole::Temporary,
                                          QStringLiteral("No se pudo preparar la impresión en la carpeta temporal del sistema."),
                                          preparingPrint()));
    ReportRenderer::Outcome painted{ReportRenderer::End::DeviceFailed, 0};
    bool writeFailed = false;
    {
        // The writer ends the file when it goes, after the last page.
        WatchedOutput watched(*file, monitor);
        QPdfWriter writer(&watched);
        writer.setTitle(printer.docName());
        writer.setCreator(QStringLiteral("VELK"));
        writer.setResolution(LayoutDevice::kDpi);
        writer.setPageLayout(printer.pageLayout());
        painted = paint(&writer);
        writeFailed = watched.failed();
    }
    if (writeFailed || !file->flush())
        return cannotPrepare(writeFailure(temporary, FolderRole::Temporary,
                                          QStringLiteral("No se pudo preparar la impresión en la carpeta temporal del sistema."),
                                          preparingPrint()));
    if (painted.end == ReportRenderer::End::Cancelled)
        return {JobFate::Kind::Cancelled, {}};
    if (painted.end != ReportRenderer::End::Done)
        return {JobFate::Kind::Failed, QStringLiteral("no se pudieron preparar las páginas")};
    return handOver(*file, printer, monitor);
}

bool printServiceRunning()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

}  // namespace reports
