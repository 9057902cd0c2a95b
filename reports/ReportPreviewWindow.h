#pragma once
// The window in which a run shows its report: the pages as they will print, with buttons to
// print them, save them as a PDF file, turn the pages and zoom. It is modeless: the screen that
// printed goes on while it is open.
//
// The first page shows as soon as it is laid out; the other pages are found meanwhile on a thread
// of their own, and the count ("Página 1 de 120") grows until it is final. Saving does not wait
// for that count: it starts from the pages found so far and finds the rest itself, before the
// first page is painted, so that every page carries the final count. Printing waits for it, as the
// print dialog offers the pages there are. The pages are laid out on the report file's page until
// a print goes to another paper: then the window shows them as they go to that paper (PrintPlan.h),
// and a later save or print takes them so. The line at the foot of the window says how the last
// save or print ended, a cancelled one included.
#include "Pagination.h"
#include "PreparedReport.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QLabel;
class QPrinter;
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
    // The page the report is laid out on.
    QPageLayout pageLayout() const;
    // How the last save or print ended; empty before the first.
    QString statusText() const;

    // Shows another run's report in this window, from its first page.
    void setReport(std::shared_ptr<const PreparedReport> report, QDate printDate);

public slots:
    // Asks for a printer and prints; tells the reader when there is no printer to print on, and
    // what became of the print.
    void printReport();
    // Prints on a printer set up as the print dialog leaves it (its paper, pages, copies).
    void printOn(QPrinter& printer);
    // Asks for a file name and saves the pages there as PDF.
    void saveAsPdf();
    // Saves the pages as PDF at the path given; false (and a message, unless the reader cancelled)
    // when the file was not written.
    bool savePdfTo(const QString& pdfPath);

signals:
    void pageCountChanged(int count, bool final);

private:
    void placeOverParent();
    void layOutOn(const QPageLayout& page);
    bool countAllPages();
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
