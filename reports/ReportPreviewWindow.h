#pragma once
// The window in which a run shows its report: the pages as they will print, with buttons to
// print them, save them as a PDF file, turn the pages and zoom. It is modeless: the screen that
// printed goes on while it is open.
#include "PreparedReport.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace reports {

class ReportPreviewWindow : public QWidget {
    Q_OBJECT
public:
    ReportPreviewWindow(std::shared_ptr<const PreparedReport> report, const QString& title, QDate printDate,
                        QWidget* parent);
    ~ReportPreviewWindow() override;

    int pageCount() const;
    const PreparedReport& report() const { return *report_; }
    // Shows another run's report in this window, from its first page.
    void setReport(std::shared_ptr<const PreparedReport> report, QDate printDate);

public slots:
    // Asks for a printer and prints; tells the reader when no printer is installed.
    void printReport();
    // Asks for a file name and saves the pages there as PDF.
    void saveAsPdf();
    // Saves the pages as PDF at the path given; false (and a message) when the file cannot be written.
    bool savePdfTo(const QString& pdfPath);

private:
    void paintPreview(QPrinter* printer);
    void warn(const QString& text);

    std::shared_ptr<const PreparedReport> report_;
    QString title_;
    QDate printDate_;
    std::unique_ptr<QPrinter> previewPrinter_;
    QPrintPreviewWidget* preview_ = nullptr;
};

}  // namespace reports
