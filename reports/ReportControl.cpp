#include "ReportControl.h"

#include "MessageBox.h"
#include "PreparedReport.h"
#include "ReportPdf.h"
#include "ReportPreviewWindow.h"

#include <QWidget>

namespace reports {

ReportControl::ReportControl(QString databasePath, QString reportTitle, QWidget* parent)
    : QObject(parent), databasePath_(std::move(databasePath)), reportTitle_(std::move(reportTitle))
{
    settings_[ReportFileSetting] = QString();
    settings_[SelectionFormulaSetting] = QString();
}

ReportControl::~ReportControl() = default;

void ReportControl::setProperty(int id, const QVariant& value)
{
    if (id == ActionSetting) {
        settings_[id] = value;
        if (value.toInt() == RunAction)
            run();
        return;
    }
    if (id == ReportFileSetting || id == SelectionFormulaSetting)
        settings_[id] = value.toString();
    else
        settings_[id] = value;  // kept, though nothing reads it
}

QVariant ReportControl::property(int id) const
{
    const auto setting = settings_.find(id);
    return setting == settings_.end() ? QVariant() : setting->second;
}

void ReportControl::run()
{
    ++runCount_;
    lastRun_ = RunSettings{reportFile(), selectionFormula()};
    const std::shared_ptr<const PreparedReport> report = prepare();
    if (!report)
        return;
    auto* window = new ReportPreviewWindow(report, reportTitle_, printDate_.isValid() ? printDate_ : QDate::currentDate(),
                                           dialogParent());
    lastPreview_ = window;
    window->show();
    emit previewShown(window);
}

ReportPreviewWindow* ReportControl::lastPreview() const
{
    return lastPreview_.data();
}

bool ReportControl::renderToPdf(const QString& pdfPath)
{
    const std::shared_ptr<const PreparedReport> report = prepare();
    if (!report)
        return false;
    const jet::Result<int> pages =
        writeReportPdf(*report, pdfPath, reportTitle_, printDate_.isValid() ? printDate_ : QDate::currentDate());
    if (!pages)
        warn(pages.error());
    return pages.ok();
}

std::shared_ptr<const PreparedReport> ReportControl::prepare()
{
    jet::Result<PreparedReport> report = prepareReport(databasePath_, reportFile(), selectionFormula());
    if (!report) {
        warn(report.error());
        return nullptr;
    }
    return std::make_shared<const PreparedReport>(std::move(report).value());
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
