#pragma once
// What a print dialog's choices make of a report: the page it is laid out on, how its pages go
// onto the paper, and which pages go to the printer, in what order.
//
// The report is laid out again for the paper the printer uses (another size, the other
// orientation, other margins), as the preview then shows it, as long as that paper takes at least
// half of the width and of the height of body that the report's own page has. On a smaller paper
// the text would break into lines too short to read: there the report keeps its own pages, and
// each is printed whole, scaled down to the paper. Either way no record and no line is lost.
#include "PreparedReport.h"
#include "ReportRenderer.h"

#include <QDate>
#include <QPageLayout>
#include <QPageRanges>

#include <vector>

namespace reports {

struct PrintPlan {
    QPageLayout page;  // the page the report is laid out on
    ReportRenderer::Placement placement = ReportRenderer::Placement::AsLaidOut;
};

PrintPlan planPrint(const PreparedReport& report, QDate printDate, const QPageLayout& paper);

// The pages (from 0) of a report of `pageCount` pages that the ranges name (pages from 1, as the
// dialog gives them; pages past the end left out), or every page when the ranges are empty; in
// order, or last first.
std::vector<int> chosenPages(const QPageRanges& ranges, bool lastFirst, int pageCount);

}  // namespace reports
