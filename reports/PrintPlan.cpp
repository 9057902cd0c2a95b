#include "PrintPlan.h"

#include "PageFrame.h"

#include <algorithm>

namespace reports {
namespace {

// The least share of the report's own width and height of body that a paper must take for the
// report to be laid out again on it.
constexpr qreal kLeastShare = 0.5;

}  // namespace

PrintPlan planPrint(const PreparedReport& report, QDate printDate, const QPageLayout& paper)
{
    const PageFrame own(report, printDate);
    if (!paper.isValid())
        return {own.pageLayout(), ReportRenderer::Placement::AsLaidOut};
    const PageFrame onPaper(report, printDate, paper);
    if (onPaper.width() >= kLeastShare * own.width() && onPaper.bodyHeight() >= kLeastShare * own.bodyHeight())
        return {paper, ReportRenderer::Placement::AsLaidOut};
    return {own.pageLayout(), ReportRenderer::Placement::ScaledToPaper};
}

std::vector<int> chosenPages(const QPageRanges& ranges, bool lastFirst, int pageCount)
{
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page)
        if (ranges.isEmpty() || ranges.contains(page))
            pages.push_back(page - 1);
    if (lastFirst)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

}  // namespace reports
