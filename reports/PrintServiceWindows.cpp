/*
 * Prints on Windows by painting straight onto the QPrinter, then asking the spooler what became of
 * the job. A printer the spooler cannot open is told as removed, or as a service that is down when
 * the spooler does not answer. A cancelled paint has its job deleted from the queue by document
 * name. A finished paint counts as sent, unless the printer reports an error or holds its jobs.
 * SpooledPrinter owns one spooler handle and closes it when it goes.
 */
#include "PrintService.h"

#include <QPrinter>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <string>
#include <vector>

namespace reports {
namespace {

// The spooler's view of one printer.
class SpooledPrinter {
public:
    explicit SpooledPrinter(const QString& name)
    {
        std::wstring wide = name.toStdWString();
        // On failure the handle is reset, so open() answers false and the destructor closes
        // nothing.
        if (!OpenPrinterW(wide.data(), &handle_, nullptr))
            handle_ = nullptr;
    }
    ~SpooledPrinter()
    {
        if (handle_)
            ClosePrinter(handle_);
    }
    // Copies are refused so that the handle is closed exactly once.
    SpooledPrinter(const SpooledPrinter&) = delete;
    SpooledPrinter& operator=(const SpooledPrinter&) = delete;

    bool open() const { return handle_ != nullptr; }

    // Paused by its owner, or set to work offline: jobs wait in its queue.
    bool holdsJobs() const
    {
        DWORD needed = 0;
        // The first call passes no buffer and only learns the size needed; it is expected to fail.
        GetPrinterW(handle_, 2, nullptr, 0, &needed);
        // At least one byte, so data() is never null. If no size came back, the second call fails
        // and the printer counts as not holding jobs.
        std::vector<BYTE> buffer(needed ? needed : 1);
        if (!GetPrinterW(handle_, 2, buffer.data(), needed, &needed))
            return false;
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        // The printer holds jobs when it is paused or offline by status, or when it is set to work
        // offline.
        return (info->Status & (PRINTER_STATUS_PAUSED | PRINTER_STATUS_OFFLINE)) != 0
               || (info->Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) != 0;
    }

    // Deletes the newest job of that name in its queue.
    void deleteJob(const QString& document) const
    {
        DWORD needed = 0, count = 0;
        // Level 1 entries carry the document name; this call only sizes the buffer, and a size of
        // 0 means there is nothing to look at.
        EnumJobsW(handle_, 0, 0xFFFF, 1, nullptr, 0, &needed, &count);
        if (needed == 0)
            return;
        std::vector<BYTE> buffer(needed);
        if (!EnumJobsW(handle_, 0, 0xFFFF, 1, buffer.data(), needed, &needed, &count))
            return;
        const auto* jobs = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
        // Of the jobs whose document matches, the one with the highest id is deleted; 0 means none
        // matched.
        DWORD newest = 0;
        for (DWORD i = 0; i < count; ++i)
            if (jobs[i].pDocument && QString::fromWCharArray(jobs[i].pDocument) == document)
                newest = std::max(newest, jobs[i].JobId);
        if (newest != 0)
            SetJobW(handle_, newest, 0, nullptr, JOB_CONTROL_DELETE);
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace

// QPrinter's Windows engine reports nothing of the spooler (it only warns when a call fails), and
// cannot abort a document: the spooler is asked instead.
JobFate printThroughService(QPrinter& printer, const PagePainter& paint, WorkMonitor& monitor)
{
    // Pages reach the spooler as they are painted, so there is no separate hand-over to report or
    // cancel.
    Q_UNUSED(monitor);
    // The spooler is asked only after painting, when the job it should know of already exists.
    const ReportRenderer::Outcome painted = paint(&printer);
    const SpooledPrinter spooled(printer.printerName());
    if (!spooled.open())
        return printServiceRunning() ? refused(Refusal::NotInstalled) : JobFate{JobFate::Kind::ServiceDown, {}};
    switch (painted.end) {
    case ReportRenderer::End::Cancelled:
        // Pages painted before the cancel may already be queued, so the job is removed by name.
        spooled.deleteJob(printer.docName());
        return {JobFate::Kind::Cancelled, {}};
    case ReportRenderer::End::DeviceFailed:
        return {JobFate::Kind::Failed, QStringLiteral("el sistema no dejó empezar el trabajo")};
    case ReportRenderer::End::Done:
        break;
    }
    // Painting can end Done while the printer is left in its error state, and that means the job
    // was not taken.
    if (printer.printerState() == QPrinter::Error)
        return {JobFate::Kind::Failed, QStringLiteral("el sistema no aceptó el trabajo")};
    if (spooled.holdsJobs())
        return {JobFate::Kind::Waiting, {}};
    return {JobFate::Kind::Sent, {}};
}

bool printServiceRunning()
{
    DWORD needed = 0, count = 0;
    // When no buffer is given, any outcome other than the RPC server being unavailable (even a
    // failure for lack of room) shows that the spooler answered.
    if (EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count))
        return true;
    return GetLastError() != RPC_S_SERVER_UNAVAILABLE;
}

}  // namespace reports
