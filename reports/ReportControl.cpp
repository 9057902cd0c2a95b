/*
 * Runs a screen's report with the settings held here. prepare reads the report file and selects
 * its records inside forms::waitFor, working on copies of the settings. run shows the prepared
 * report in a preview window that is made once and then reused, while renderToPdf writes the same
 * report to a file instead. Any failure to prepare shows a warning titled with the report title,
 * parented to the screen, and ends that call. The date printed on the pages is today's unless a
 * test has set one.
 */
#include "ReportControl.h"

#include "MessageBox.h"
#include "PreparedReport.h"
#include "ReportOutput.h"
#include "ReportPreviewWindow.h"
#include "Waiting.h"

#include <QWidget>

namespace reports {

ReportControl::ReportControl(QString databasePath, QString reportTitle, QWidget* parent)
    : QObject(parent), databasePath_(std::move(databasePath)), reportTitle_(std::move(reportTitle))
{
}

ReportControl::~ReportControl() = default;

void ReportControl::run()
{
    // The count and the settings are recorded before preparing, so a run that fails still counts
    // and is still recorded.
    ++runCount_;
    lastRun_ = RunSettings{reportFile_, selectionFormula_};
    const std::shared_ptr<const PreparedReport> report = prepare();
    if (!report)
        return;
    // preview_ is a QPointer, so it is null again once the window object is deleted; the next run
    // then makes a new window.
    if (preview_)
        preview_->setReport(report, printDate());
    else
        preview_ = new ReportPreviewWindow(report, reportTitle_, printDate(), dialogParent());
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
    emit previewShown(preview_);
}

ReportPreviewWindow* ReportControl::preview() const
{
    return preview_.data();
}

bool ReportControl::renderToPdf(const QString& pdfPath)
{
    const std::shared_ptr<const PreparedReport> report = prepare();
    if (!report)
        return false;
    return savePdfFile(dialogParent(), ReportRun{report, printDate(), reportTitle_, {}}, pdfPath) == OutputEnd::Done;
}

// The lambda captures the settings by value, so the work reads the values in force when the run
// began.
std::shared_ptr<const PreparedReport> ReportControl::prepare()
{
    // Reading the report's table can take seconds: the windows paint meanwhile.
    core::Result<PreparedReport> report = forms::waitFor(
        [path = databasePath_, file = reportFile_, formula = selectionFormula_, shown = shownTable_, sort = sortFields_] {
            return prepareReport(path, file, formula, shown, sort);
        });
    if (!report) {
        warn(report.error().message);
        return nullptr;
    }
    // The result is held in a shared const object because the preview window and a ReportRun are
    // both given the same pointer.
    return std::make_shared<const PreparedReport>(std::move(report).value());
}

QDate ReportControl::printDate() const
{
    return printDate_.isValid() ? printDate_ : QDate::currentDate();
}

void ReportControl::warn(const QString& text)
{
    forms::showMessage(dialogParent(), {text, reportTitle_, forms::MessageIcon::Warning});
}

QWidget* ReportControl::dialogParent() const
{
    return qobject_cast<QWidget*>(parent());
}

}  // namespace reports
