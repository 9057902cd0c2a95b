#pragma once
// Lays a prepared report out on pages and paints them: on every page the title, the heading
// lines, the date and a rule at the top, "Página N de M" at the foot, and between them the body
// of each selected record as the report file describes it.
#include "PreparedReport.h"

#include <QDate>

class QPagedPaintDevice;

namespace reports {

class ReportRenderer {
public:
    ReportRenderer(const PreparedReport& report, QDate printDate);

    // Sets the device's paper, orientation and margins to the report's.
    void applyPageSetup(QPagedPaintDevice* device) const;

    // Paints every page on the device (a printer or a PDF writer). Returns the number of pages, or
    // 0 when the device could not be painted on.
    int render(QPagedPaintDevice* device) const;

private:
    const PreparedReport& report_;
    QDate date_;
};

}  // namespace reports
