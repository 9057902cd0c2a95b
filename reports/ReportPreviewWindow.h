#pragma once
// The window in which a run shows its report: the pages as they will print, with buttons to
// print them, save them as a PDF file, turn the pages and zoom. It is modeless: the screen that
// printed goes on while it is open.
//
// The first page shows as soon as it is laid out; the other pages are found meanwhile on a thread
// of their own, and the count ("Página 1 de 120") grows until it is final. Printing and saving do
// not wait for that count: they start from the pages found so far and find the rest themselves,
// before the first page is painted, so that every page carries the final count. The line at the
// foot of the window says how the last save or print ended, a cancelled one included.
#include "Pagination.h"
#include "PreparedReport.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QLabel;
class QStatusBar;

namespace reports {

class PageCounter;
class ReportPageView;
class ReportRenderer;
struct ReportRun;

class ReportPreviewWindow : public QWidget {
    Q_OBJECT
public:
    ReportPreviewWindow(std::shared_ptr<const PreparedReport> report, const QString& title, QDate printDate,
                        QWidget* parent);
    ~ReportPreviewWindow() override;

    const PreparedReport& report() const { return *report_; }
    // The pages found so far, and whether that is all of them.
    int pageCount() const { return pagination_.pageCount(); }
    bool pageCountFinal() const { return pagination_.complete(); }
    ReportPageView* pageView() const { return view_; }
    // What a page shows as text, line by line, top to bottom (page from 0).
    QStringList pageTexts(int page);
    // How the last save or print ended; empty before the first.
    QString statusText() const;

    // Shows another run's report in this window, from its first page.
    void setReport(std::shared_ptr<const PreparedReport> report, QDate printDate);

public slots:
    // Asks for a printer and prints; tells the reader when no printer is installed.
    void printReport();
    // Asks for a file name and saves the pages there as PDF.
    void saveAsPdf();
    // Saves the pages as PDF at the path given; false (and a message, unless the reader cancelled)
    // when the file was not written.
    bool savePdfTo(const QString& pdfPath);

signals:
    void pageCountChanged(int count, bool final);

private:
    void placeOverParent();
    void takeFoundPages();
    void showPageNumber();
    ReportRun run() const;

    std::shared_ptr<const PreparedReport> report_;
    QString title_;
    QDate printDate_;
    std::unique_ptr<ReportRenderer> renderer_;
    Pagination pagination_;
    std::unique_ptr<PageCounter> counter_;
    ReportPageView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QStatusBar* status_ = nullptr;
};

}  // namespace reports
