#pragma once
// Writing a prepared report to a PDF file, with the same rendering as the preview and the printer.
#include "PreparedReport.h"
#include "Result.h"

#include <QDate>
#include <QString>

namespace reports {

// The number of pages written, or a Spanish message when the file cannot be written.
core::Result<int> writeReportPdf(const PreparedReport& report, const QString& pdfPath, const QString& documentTitle,
                                QDate printDate = QDate::currentDate());

}  // namespace reports
