#pragma once
// The report component of a catalogue screen. The screen writes its settings by identifier, as
// the original print control took them: 3 the report file (full path), 13 the selection formula,
// 17 the action (writing 1 runs the report with the settings in force). Settings stay as written
// between runs.
//
// A run reads the report file, selects the records of its table for which the formula holds and
// shows them, laid out on pages, in a modeless preview window titled with the component's report
// title; from there the reader prints or saves a PDF. A run that fails tells the reader why in a
// message box and does nothing else. A run never touches the screen that asked for it.
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace reports {

struct PreparedReport;
class ReportPreviewWindow;

class ReportControl : public QObject {
    Q_OBJECT
public:
    enum Setting { ReportFileSetting = 3, SelectionFormulaSetting = 13, ActionSetting = 17 };
    static constexpr int RunAction = 1;

    // The parent is the screen: messages and the preview window belong to it.
    ReportControl(QString databasePath, QString reportTitle, QWidget* parent);
    ~ReportControl() override;

    using QObject::property;
    using QObject::setProperty;
    void setProperty(int id, const QVariant& value);
    QVariant property(int id) const;

    const QString& databasePath() const { return databasePath_; }
    const QString& reportTitle() const { return reportTitle_; }
    QString reportFile() const { return property(ReportFileSetting).toString(); }
    void setReportFile(const QString& path) { setProperty(ReportFileSetting, path); }
    QString selectionFormula() const { return property(SelectionFormulaSetting).toString(); }
    void setSelectionFormula(const QString& formula) { setProperty(SelectionFormulaSetting, formula); }

    // Runs the report with the settings in force (what writing 1 to the action does).
    void run();
    // The same rendering written to a PDF file instead of the preview; false after a message.
    bool renderToPdf(const QString& pdfPath);

    // What the runs received, for the screens' tests.
    struct RunSettings {
        QString reportFile;
        QString selectionFormula;
    };
    int runCount() const { return runCount_; }
    std::optional<RunSettings> lastRun() const { return lastRun_; }
    // The preview window of the last successful run, while it is open.
    ReportPreviewWindow* lastPreview() const;

    // The date printed on the pages; today's unless a test fixes it.
    void setPrintDate(QDate date) { printDate_ = date; }

signals:
    void previewShown(reports::ReportPreviewWindow* window);

private:
    std::shared_ptr<const PreparedReport> prepare();
    void warn(const QString& text);
    QWidget* dialogParent() const;

    QString databasePath_;
    QString reportTitle_;
    std::map<int, QVariant> settings_;
    int runCount_ = 0;
    std::optional<RunSettings> lastRun_;
    QPointer<ReportPreviewWindow> lastPreview_;
    QDate printDate_;
};

}  // namespace reports
