#pragma once
// One output of a report, to the preview, a PDF file or a printer: the prepared report, the date
// and title it is printed under, the page it is laid out on, and the pages already found.
#include "Pagination.h"
#include "PreparedReport.h"

#include <QDate>
#include <QPageLayout>
#include <QString>

#include <memory>

namespace reports {

struct ReportRun {
    std::shared_ptr<const PreparedReport> report;
    QDate printDate;
    QString title;     // the component's report title: the dialogs' title and the PDF's
    Pagination pages;  // those already found, if any
    int parts = 0;     // a PDF painted in this many parts at once; 0: as suits the machine
    QPageLayout page = QPageLayout();  // the page laid out on (a printer's paper); not valid: the report file's
};

}  // namespace reports
