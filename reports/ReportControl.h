#pragma once
// The report component of a catalogue screen. The screen sets the report file (full path) and
// the selection formula, then runs the report; both settings stay as set between runs.
//
// A run reads the report file, selects the records of its table for which the formula holds and
// shows them, laid out on pages, in the screen's preview window (modeless, titled with the
// component's report title, made on the first run and reused by the next); from there the reader
// prints or saves a PDF. A run that fails tells the reader why in a message box and does nothing
// else. A run never touches the screen that asked for it.
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace jet {
class Table;
}

namespace reports {

struct PreparedReport;
class ReportPreviewWindow;

class ReportControl : public QObject {
    Q_OBJECT
public:
    // The parent is the screen: messages and the preview window belong to it.
    ReportControl(QString databasePath, QString reportTitle, QWidget* parent);
    ~ReportControl() override;

    const QString& databasePath() const { return databasePath_; }
    const QString& reportTitle() const { return reportTitle_; }
    const QString& reportFile() const { return reportFile_; }
    void setReportFile(const QString& path) { reportFile_ = path; }
    const QString& selectionFormula() const { return selectionFormula_; }
    void setSelectionFormula(const QString& formula) { selectionFormula_ = formula; }
    // The order of the records, "+{Libros.Autor}" or "-{Libros.Autor}" for each field in turn;
    // none: the report file's own order.
    const QStringList& sortFields() const { return sortFields_; }
    void setSortFields(const QStringList& fields) { sortFields_ = fields; }
    // The table as the screen shows it; a report on that table prints from it (see prepareReport).
    void setShownTable(std::shared_ptr<const jet::Table> table) { shownTable_ = std::move(table); }

    // Runs the report with the settings in force.
    void run();
    // The same rendering written to a PDF file instead of the preview, with a progress dialog if it
    // lasts; false after a message, or when the reader cancelled it.
    bool renderToPdf(const QString& pdfPath);

    // What the runs received, for the screens' tests.
    struct RunSettings {
        QString reportFile;
        QString selectionFormula;
    };
    int runCount() const { return runCount_; }
    std::optional<RunSettings> lastRun() const { return lastRun_; }
    // The preview window, while it is open.
    ReportPreviewWindow* preview() const;

    // The date printed on the pages; today's unless a test fixes it.
    void setPrintDate(QDate date) { printDate_ = date; }

signals:
    void previewShown(reports::ReportPreviewWindow* window);

private:
    std::shared_ptr<const PreparedReport> prepare();
    QDate printDate() const;
    void warn(const QString& text);
    QWidget* dialogParent() const;

    QString databasePath_;
    QString reportTitle_;
    QString reportFile_;
    QString selectionFormula_;
    QStringList sortFields_;
    std::shared_ptr<const jet::Table> shownTable_;
    int runCount_ = 0;
    std::optional<RunSettings> lastRun_;
    QPointer<ReportPreviewWindow> preview_;
    QDate printDate_;
};

}  // namespace reports
